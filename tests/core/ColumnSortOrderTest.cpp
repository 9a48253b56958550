/*
 * Checks that sorting a column by ColumnSortOrder puts every row exactly where a stable merge sort
 * comparing the cell texts would. Both sides get the same pseudo-random rows and the same
 * direction, and whole index orders are compared, so a misplaced tie counts as a failure. The last
 * test repeats the comparison through a list control, with CompareRows as the reference. Text
 * collation depends on the process-wide LC_COLLATE locale, so the tests that compare two sorts set
 * it to "C" first.
 */
#include "listctrl/ColumnSortOrder.h"
#include "listctrl/RowCompare.h"
#include "listctrl/RowSort.h"
#include "listctrl/SortListCtrl.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

namespace {
// Texts of every kind the comparison tells apart, and those at its edges.
const std::vector<std::string> kNumberTexts = {
    "", "0", "9", "10", "1.5", "1.50", "1.25", ".", ".25", "007.", "100", "99999999999999999999"};
// As plain text 31/12/2009 comes after 01/01/2010 although the day is earlier, so these tell a
// date order from a text order. The last two have the shape of a date but name no day.
const std::vector<std::string> kDateTexts = {"31/12/2009", "01/01/2010", "15/03/2010",
                                             "02/04/2010", "00/00/0000", "99/99/9999"};
const std::vector<std::string> kOtherTexts = {
    "1.2.3",    "-5",         "+5", " 5",         "5 ",         "1e5",
    "abc",      "ABC",        "Z",  "0x0000000A", "0x00000010", "0x000000FF",
    "01/01/20", "3a/12/2009", "-1", "备注",       "31-12-2009", "1/12/2009"};

// Addresses of 32-bit and of 64-bit processes side by side.
const std::vector<std::string> kHexTexts = {"0x00000000",     "0x7D000000",        "0x0000000A",
                                            "0x55E95A3C1000", "0x7FFF12340000",    "0x0A",
                                            "0xffffffff",     "0xFFFFFFFFFFFFFFFF"};

// Column 0 gets a unique id and column 1 a text drawn from the joined pools. The fixed seed gives
// the same rows on every run. All pools together hold 44 texts, so 1500 rows are full of ties.
CRowTexts PseudoRandomRows(const std::vector<std::vector<std::string>>& kinds, int nRows) {
    std::vector<std::string> vecPool;
    for (const std::vector<std::string>& kind : kinds)
        vecPool.insert(vecPool.end(), kind.begin(), kind.end());
    std::vector<std::vector<std::string>> vecRows;
    unsigned int nSeed = 777;
    for (int i = 0; i < nRows; ++i) {
        // The unsigned product wraps by definition. The draw uses the bits from 16 up, because the
        // low bits of such a generator repeat after a short period.
        nSeed = nSeed * 1103515245u + 12345u;
        vecRows.push_back({"id" + std::to_string(i), vecPool[(nSeed >> 16) % vecPool.size()]});
    }
    return CRowTexts(vecRows);
}

// The merge sort comparing the texts themselves at every step.
std::vector<int> OrderByTexts(const std::vector<RowRecord>& vecRows, int nColumn, bool bAscending) {
    // Starts from the rows' own order and sorts indices, not rows. The direction goes into the
    // comparison; reversing a finished ascending order would reverse the ties as well.
    std::vector<int> vecOrder;
    for (std::size_t i = 0; i < vecRows.size(); ++i)
        vecOrder.push_back(static_cast<int>(i));
    StableMergeSort(vecOrder, [&](int nRow1, int nRow2) {
        return CompareCellTexts(vecRows[static_cast<std::size_t>(nRow1)].Text(nColumn),
                                vecRows[static_cast<std::size_t>(nRow2)].Text(nColumn), bAscending);
    });
    return vecOrder;
}

struct ColumnCase {
    const char* pszName;
    std::vector<std::vector<std::string>> kinds;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ColumnCase& column, std::ostream* pStream) {
    *pStream << column.pszName;
}

class ColumnSortOrderKinds : public testing::TestWithParam<ColumnCase> {
protected:
    void SetUp() override {
        // A null locale only queries. The returned text may be overwritten by the next setlocale
        // call, so it is copied before "C" is set, and TearDown restores it from the copy.
        const char* pszOld = std::setlocale(LC_COLLATE, nullptr);
        m_strOldLocale = pszOld != nullptr ? pszOld : "C";
        std::setlocale(LC_COLLATE, "C");
    }
    void TearDown() override { std::setlocale(LC_COLLATE, m_strOldLocale.c_str()); }

private:
    std::string m_strOldLocale;
};

// Parsing once per row must not change a single place, in any direction, even
// where a column of mixed kinds has no consistent order.
TEST_P(ColumnSortOrderKinds, MatchesTheMergeSortOfTheTexts) {
    const CRowTexts rows = PseudoRandomRows(GetParam().kinds, 1500);
    const std::vector<RowRecord>& vecRows = rows.Rows();
    for (bool bAscending : {true, false})
        EXPECT_EQ(ColumnSortOrder(vecRows, 1, bAscending), OrderByTexts(vecRows, 1, bAscending))
            << "ascending " << bAscending;
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnSortOrderKinds,
    testing::Values(ColumnCase{"Numbers", {kNumberTexts}}, ColumnCase{"Dates", {kDateTexts}},
                    ColumnCase{"Texts", {kOtherTexts}}, ColumnCase{"HexCells", {kHexTexts}},
                    ColumnCase{"HexCellsAndTexts", {kHexTexts, kOtherTexts}},
                    ColumnCase{"NumbersAndTexts", {kNumberTexts, kOtherTexts}},
                    ColumnCase{"DatesAndTexts", {kDateTexts, kOtherTexts}},
                    ColumnCase{"NumbersAndDates", {kNumberTexts, kDateTexts}},
                    ColumnCase{"AllKinds", {kNumberTexts, kDateTexts, kHexTexts, kOtherTexts}}),
    [](const testing::TestParamInfo<ColumnCase>& paramInfo) { return paramInfo.param.pszName; });

TEST(ColumnSortOrder, AColumnOutsideTheRowsSortsEmptyTextsInPlace) {
    // The rows have columns 0 and 1 only. Column 7 reads as empty in each row, so all rows tie and
    // a stable sort must leave them at 0, 1, 2 and so on.
    const CRowTexts rows = PseudoRandomRows({kOtherTexts}, 20);
    const std::vector<RowRecord>& vecRows = rows.Rows();
    const std::vector<int> vecOrder = ColumnSortOrder(vecRows, 7, true);
    for (std::size_t i = 0; i < vecOrder.size(); ++i)
        EXPECT_EQ(vecOrder[i], static_cast<int>(i));
}

// The click's sort and CompareRows follow one rule.
TEST(ColumnSortOrder, ColumnClickOrdersAsCompareRows) {
    std::setlocale(LC_COLLATE, "C");
    CSortListCtrl list;
    ASSERT_TRUE(list.SetColumnSpec("id, 10; mixed, 10"));
    const CRowTexts rows = PseudoRandomRows({kNumberTexts, kDateTexts, kOtherTexts}, 800);
    for (const RowRecord& row : rows.Rows())
        list.AddRow(row.Texts());
    // The second click sorts what the first one left, so the expected rows are copied before each
    // click. CompareRows takes no column or direction and relies on the list's state, so the
    // reference sort has to run after the click.
    for (int nClick = 0; nClick < 2; ++nClick) {
        std::vector<RowRecord> vecExpected = list.Rows();
        list.OnColumnClick(1);
        StableMergeSort(vecExpected, [&list](const RowRecord& row1, const RowRecord& row2) {
            return list.CompareRows(row1, row2);
        });
        // The unique ids are compared, not the sorted texts: two swapped rows with equal texts
        // would otherwise go unnoticed.
        for (int nRow = 0; nRow < list.RowCount(); ++nRow)
            ASSERT_EQ(list.CellText(nRow, 0), vecExpected[static_cast<std::size_t>(nRow)].Text(0))
                << "row " << nRow << " after click " << nClick + 1;
    }
}
} // namespace
