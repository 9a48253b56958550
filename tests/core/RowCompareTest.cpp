#include "listctrl/RowCompare.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {
// Text comparison follows the collation locale; pin it so the signs are known.
class RowCompare : public testing::Test {
protected:
    void SetUp() override {
        const char* pszOld = std::setlocale(LC_ALL, nullptr);
        m_strOldLocale = pszOld != nullptr ? pszOld : "C";
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_strOldLocale.c_str()); }

private:
    std::string m_strOldLocale;
};

TEST(RowCompareKinds, NumberTextIsDigitsWithAtMostOneDot) {
    for (const char* pszText : {"", "0", "10", "1.5", ".", "007.", ".25"})
        EXPECT_TRUE(IsNumberText(pszText)) << pszText;
    for (const char* pszText : {"1.2.3", "-5", "+5", " 5", "5 ", "0x10", "1e5", "abc"})
        EXPECT_FALSE(IsNumberText(pszText)) << pszText;
}

TEST(RowCompareKinds, HexTextIsZeroXAndUpTo16HexDigits) {
    for (const char* pszText :
         {"0x0", "0x00000000", "0x7D000000", "0xabcdef", "0xFFFFFFFFFFFFFFFF"})
        EXPECT_TRUE(IsHexText(pszText)) << pszText;
    for (const char* pszText :
         {"", "0x", "0X10", "x10", "0x10 ", " 0x10", "0x1G", "-0x1", "0x10000000000000000"})
        EXPECT_FALSE(IsHexText(pszText)) << pszText;
    EXPECT_EQ(HexTextValue("0x55E95A3C1000"), 0x55E95A3C1000u);
    EXPECT_EQ(HexTextValue("0xFFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(HexTextValue("0x1G"), 0u);
}

TEST(RowCompareKinds, DateTextIsExactlyDdMmYyyy) {
    for (const char* pszText : {"31/12/2009", "00/00/0000", "99/99/9999"})
        EXPECT_TRUE(IsDateText(pszText)) << pszText;
    for (const char* pszText : {"31/12/09", "31-12-2009", "2009/12/31", "31/12/2009 ", "3a/12/2009",
                                "31/12/200x", "1/12/2009"})
        EXPECT_FALSE(IsDateText(pszText)) << pszText;
}

struct CompareCase {
    const char* pszT1;
    const char* pszT2;
    bool bAscending;
    int nExpected;
};

#ifdef _WIN32
constexpr int kLowerAgainstUpperCase = -1;
#else
constexpr int kLowerAgainstUpperCase = 1;
#endif

class CompareCellTextsTable : public RowCompare, public testing::WithParamInterface<CompareCase> {};

TEST_P(CompareCellTextsTable, OrdersByTheKindOfTheFirstText) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareCellTexts(c.pszT1, c.pszT2, c.bAscending), c.nExpected)
        << '"' << c.pszT1 << "\" vs \"" << c.pszT2 << "\" ascending " << c.bAscending;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareCellTextsTable,
    testing::Values(
        // Numbers by value, not by characters.
        CompareCase{"9", "10", true, -1}, CompareCase{"100", "10", true, 1},
        CompareCase{"9", "10", false, 1}, CompareCase{"1.5", "1.25", true, 1},
        CompareCase{"1.50", "1.5", true, 0},
        // 1.2.3 and -5 are text: as numbers these would give -1.
        CompareCase{"2.0.0", "10", true, 1}, CompareCase{"-5", "-3", true, 1},
        // An empty first text is the number 0.
        CompareCase{"", "-1", true, 1}, CompareCase{"", "abc", true, 0},
        // Only the first text is classified: "12" against "abc" compares numbers.
        CompareCase{"12", "abc", true, 1}, CompareCase{"abc", "12", true, 1},
        // Descending swaps the operands but still classifies the first row's text.
        CompareCase{"12", "abc", false, -1}, CompareCase{"abc", "12", false, -1},
        // Dates by year, then month, then day.
        CompareCase{"31/12/2009", "01/01/2010", true, -1},
        CompareCase{"15/03/2010", "02/04/2010", true, -1},
        CompareCase{"02/04/2010", "01/04/2010", true, 1},
        CompareCase{"02/04/2010", "02/04/2010", true, 0},
        CompareCase{"31/12/2009", "01/01/2010", false, 1},
        // The second text of a date comparison may be anything, even short.
        CompareCase{"01/01/2010", "abc", true, 1}, CompareCase{"01/01/2010", "", false, -1},
        CompareCase{"01/01/2010", "01/01/20", true, 1},
        // Hexadecimal cells sort by value, whatever their widths.
        CompareCase{"0x0000000A", "0x00000010", true, -1},
        CompareCase{"0x000000FF", "0x00000100", true, -1},
        CompareCase{"0x0000000A", "0x00000010", false, 1},
        CompareCase{"0x7D000000", "0x55E95A3C1000", true, -1},
        CompareCase{"0x55E95A3C1000", "0x7D000000", true, 1},
        CompareCase{"0x7D000000", "0x55E95A3C1000", false, 1},
        CompareCase{"0x0A", "0x000A", true, 0}, CompareCase{"0xff", "0xF0", true, 1},
        CompareCase{"0xFFFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFE", true, 1},
        // Beside a text that is no hex cell, or past 64 bits, the order is the text's.
        CompareCase{"0x7D000000", "abc", true, -1}, CompareCase{"0x9", "0x10G", true, 1},
        CompareCase{"0x1", "0x10000000000000000", true, -1},
        CompareCase{"0x2", "0x10000000000000000", true, 1},
        // Text is case-sensitive: in the C locale the bytes put upper case
        // first; Windows compares in the user's locale, lower case first, as
        // lstrcmp does.
        CompareCase{"abc", "ABC", true, kLowerAgainstUpperCase},
        CompareCase{"abc", "abc", false, 0}),
    [](const testing::TestParamInfo<CompareCase>& paramInfo) {
        const CompareCase& c = paramInfo.param;
        return TestName(c.pszT1) + "_vs_" + TestName(c.pszT2) + (c.bAscending ? "" : "_Descending");
    });

TEST(RowCompareNumbers, DecimalPointIsADotInEveryLocale) {
    // The GUI runs in the user's locale; a comma locale must not turn 1.5 into 1.
    const char* pszOld = std::setlocale(LC_NUMERIC, nullptr);
    const std::string strOld = pszOld != nullptr ? pszOld : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    const int nResult = CompareNumberTexts("1.5", "1.25");
    std::setlocale(LC_NUMERIC, strOld.c_str());
    EXPECT_EQ(nResult, 1);
}
} // namespace
