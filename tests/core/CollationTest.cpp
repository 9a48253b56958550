// Texts sort in the user's locale: strcoll in the environment's collation on
// POSIX, CompareStringEx in the user's locale on Windows (run under Wine).

#include "RowTexts.h"

#include "cmn/platform/Collation.h"
#include "listctrl/ColumnSortOrder.h"
#include "listctrl/RowCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Names whose bytes order them otherwise: upper case before lower case.
const std::vector<std::string> kUserOrder{"GetCommandLineA", "GetCPInfoExW", "lstrcmpW",
                                          "WriteFile"};

class UserCollation : public testing::Test {
protected:
    void SetUp() override {
        const char* pszOld = std::setlocale(LC_COLLATE, nullptr);
        m_strOldLocale = pszOld != nullptr ? pszOld : "C";
#ifndef _WIN32
        // The tests' environment names no locale: take a linguistic one.
        if (std::setlocale(LC_COLLATE, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "no de_DE.UTF-8 locale";
#endif
    }
    void TearDown() override {
        std::setlocale(LC_COLLATE, m_strOldLocale.c_str());
    }

private:
    std::string m_strOldLocale;
};

TEST_F(UserCollation, ColumnSortsNamesInTheLocalesOrder) {
    const CRowTexts rows({{"WriteFile"}, {"lstrcmpW"}, {"GetCPInfoExW"}, {"GetCommandLineA"}});
    const std::vector<RowRecord>& vecRows = rows.Rows();
    for (bool bAscending : {true, false}) {
        std::vector<std::string> vecSorted;
        for (int nRow : ColumnSortOrder(vecRows, 0, bAscending))
            vecSorted.push_back(std::string(vecRows[static_cast<std::size_t>(nRow)].Text(0)));
        std::vector<std::string> vecExpected = kUserOrder;
        if (!bAscending)
            std::reverse(vecExpected.begin(), vecExpected.end());
        EXPECT_EQ(vecSorted, vecExpected) << "ascending " << bAscending;
    }
}

TEST_F(UserCollation, ComparesCaseSensitivelyAndUtf8AsItsCharacters) {
    EXPECT_EQ(CompareTexts("abc", "abc"), 0);
    EXPECT_NE(CompareTexts("abc", "ABC"), 0);
    EXPECT_EQ(CompareTexts("abc", "ABC"), -CompareTexts("ABC", "abc"));
    // é sorts with e, before f, though its UTF-8 bytes are above every ASCII byte.
    EXPECT_LT(CompareTexts("\xC3\xA9t\xC3\xA9", "fa"), 0);
    EXPECT_LT(CompareTexts("", "a"), 0);
}

#ifndef _WIN32
TEST(UseUserCollation, TakesTheEnvironmentsCollationAndLeavesNumbersAlone) {
    const std::string strOldCollate = std::setlocale(LC_COLLATE, nullptr);
    const std::string strOldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    const char* pszOldAll = std::getenv("LC_ALL");
    const std::string strOldAll = pszOldAll != nullptr ? pszOldAll : "";
    if (std::setlocale(LC_COLLATE, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    std::setlocale(LC_COLLATE, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    UseUserCollation();
    const std::string strCollate = std::setlocale(LC_COLLATE, nullptr);
    const std::string strNumeric = std::setlocale(LC_NUMERIC, nullptr);
    if (pszOldAll != nullptr)
        setenv("LC_ALL", strOldAll.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_COLLATE, strOldCollate.c_str());
    EXPECT_EQ(strCollate, "de_DE.UTF-8");
    EXPECT_EQ(strNumeric, strOldNumeric);
}
#endif
} // namespace
