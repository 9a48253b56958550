#include "listctrl/ListCopy.h"
#include "listctrl/ListCommandTexts.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::vector<std::string>> FiveColumnTexts() {
    std::vector<std::vector<std::string>> vecRows;
    for (int i = 0; i < 7; ++i) {
        const std::string strRow = std::to_string(i);
        vecRows.push_back({"f" + strRow, "m" + strRow, "def" + strRow, "", "备注" + strRow});
    }
    return vecRows;
}

// Seven rows f0 ... f6 of five columns.
const std::vector<RowRecord>& FiveColumnRows() {
    static const CRowTexts s_rows(FiveColumnTexts());
    return s_rows.Rows();
}

TEST(ListCopyRows, SelectedRowsInRowOrderEachCellTabbedEachLineCrLf) {
    const std::string strExpected = "f2\tm2\tdef2\t\t备注2\t\r\n"
                                    "f5\tm5\tdef5\t\t备注5\t\r\n";
    EXPECT_EQ(CopyRowsText(FiveColumnRows(), 5, {2, 5}), strExpected);
    // The selection may list rows in any order and twice; each row comes once, in order.
    EXPECT_EQ(CopyRowsText(FiveColumnRows(), 5, {5, 2, 5}), strExpected);
}

TEST(ListCopyRows, NoSelectionGivesTheEmptyText) {
    EXPECT_EQ(CopyRowsText(FiveColumnRows(), 5, {}), "");
    EXPECT_EQ(CopyRowsText({}, 5, {}), "");
}

TEST(ListCopyRows, RowsOutsideTheListAreSkipped) {
    EXPECT_EQ(CopyRowsText(FiveColumnRows(), 5, {-1, 7, 1000, 0}), "f0\tm0\tdef0\t\t备注0\t\r\n");
}

TEST(ListCopyCell, TextOfTheCellOrEmptyOutsideTheList) {
    const std::vector<RowRecord>& vecRows = FiveColumnRows();
    EXPECT_EQ(CopyCellText(vecRows, 3, 4), "备注3");
    EXPECT_EQ(CopyCellText(vecRows, -1, 0), "");
    EXPECT_EQ(CopyCellText(vecRows, 7, 0), "");
    EXPECT_EQ(CopyCellText(vecRows, 0, 5), "");
}

TEST(ListCommandTexts, NotFoundMessageQuotesTheTextVerbatim) {
    EXPECT_EQ(FormatFindNotFound("entry"), "查找内容 \"entry\" \r\n没有找到!!!!");
    // A '%' in the find text is text, not a format.
    EXPECT_EQ(FormatFindNotFound("%s%d"), "查找内容 \"%s%d\" \r\n没有找到!!!!");
}

// Display columns of a text: two for each CJK character, one for each ASCII byte.
std::size_t DisplayColumn(std::string_view strText) {
    std::size_t nColumns = 0;
    for (const char ch : strText) {
        const auto by = static_cast<unsigned char>(ch);
        if (by < 0x80)
            nColumns += 1;
        else if ((by & 0xC0) != 0x80)
            nColumns += 2;
    }
    return nColumns;
}

TEST(ListCommandTexts, MenuShortcutsLineUpAtColumnTwenty) {
    for (std::string_view strItem : {kMenuSelectAll, kMenuCopyRows, kMenuFind}) {
        const std::size_t nCtrl = strItem.find("Ctrl + ");
        ASSERT_NE(nCtrl, std::string_view::npos) << strItem;
        EXPECT_EQ(DisplayColumn(strItem.substr(0, nCtrl)), 20u) << strItem;
    }
}
} // namespace
