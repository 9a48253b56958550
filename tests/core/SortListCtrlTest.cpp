/*
 * Drives CSortListCtrl the way a user would, by setting columns, adding rows and clicking
 * headings, then reads back cells, row images, sort state and header state. Columns have to be set
 * before rows, because a list without columns refuses them. A click first updates the sort column,
 * direction and heading, and then reorders the rows, if there are any. Observers are told before
 * and after each of these steps, and the last tests pin down the order of those calls and the
 * state visible in them.
 */
#include "listctrl/SortListCtrl.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace {
// Reads the column in the current row order, so after a click it shows the result of the sort.
std::vector<std::string> ColumnTexts(const CSortListCtrl& list, int nColumn) {
    std::vector<std::string> vecTexts;
    for (int nRow = 0; nRow < list.RowCount(); ++nRow)
        vecTexts.push_back(list.CellText(nRow, nColumn));
    return vecTexts;
}

// Three rows whose columns hold text, numbers and dates, each with its own image number so that a
// row can be followed when it moves. The names start out of order as b, a, c, while the dates
// already ascend.
class SortListCtrlSort : public testing::Test {
protected:
    void SetUp() override {
        // Text cells compare by the collation locale; "C" makes their order the same on every
        // machine.
        std::setlocale(LC_COLLATE, "C");
        ASSERT_TRUE(m_list.SetColumnSpec("名称, 100; 大小, 80; 日期, 90"));
        m_list.AddRowWithImage(7, {"b", "10", "31/12/2009"});
        m_list.AddRowWithImage(8, {"a", "9", "01/01/2010"});
        m_list.AddRowWithImage(9, {"c", "100", "15/03/2010"});
    }

    CSortListCtrl m_list;
};

TEST_F(SortListCtrlSort, NumbersSortByValueAndWholeRowsMove) {
    // As text the order would be 10, 100, 9.
    m_list.OnColumnClick(1);
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"9", "10", "100"}));
    // The other cells and the image go with their row.
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m_list.RowImage(0), 8);
    // The first two rows changed places and the third stayed. A swap is its own inverse, so this
    // value reads the same whether entries map new rows to old or old to new.
    EXPECT_EQ(m_list.LastSortOrder(), (std::vector<int>{1, 0, 2}));

    m_list.OnColumnClick(1);
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"100", "10", "9"}));
    EXPECT_EQ(m_list.RowImage(0), 9);
}

TEST_F(SortListCtrlSort, RepeatedClicksToggleAndAnotherColumnStartsAscending) {
    // This is also the order in which the rows were added; compared as text, 01/01/2010 would come
    // first.
    const std::vector<std::string> vecAscending{"31/12/2009", "01/01/2010", "15/03/2010"};
    const std::vector<std::string> vecDescending(vecAscending.rbegin(), vecAscending.rend());
    // Taken once before the clicks and read after them, so HeaderState must return the live object
    // and not a copy.
    const CSortHeaderState& header = m_list.HeaderState();

    for (bool bAscending : {true, false, true}) {
        m_list.OnColumnClick(2);
        EXPECT_EQ(m_list.SortColumn(), 2);
        EXPECT_EQ(m_list.IsSortAscending(), bAscending);
        EXPECT_EQ(ColumnTexts(m_list, 2), bAscending ? vecAscending : vecDescending);
        EXPECT_TRUE(header.ShowsTriangle(2));
        EXPECT_EQ(header.IsSortAscending(), bAscending);
    }

    // Column 2 was left ascending, so merely flipping the direction would give descending here.
    m_list.OnColumnClick(0);
    EXPECT_TRUE(m_list.IsSortAscending());
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(header.ShowsTriangle(0));
    // Column 2 stays owner-drawn but loses its triangle.
    EXPECT_TRUE(header.IsOwnerDrawn(2));
    EXPECT_FALSE(header.ShowsTriangle(2));
    // Column 1 has not been clicked in this test, and a heading becomes owner-drawn by being
    // sorted on.
    EXPECT_FALSE(header.IsOwnerDrawn(1));
}

TEST_F(SortListCtrlSort, SortStateSurvivesResetListButOwnerDrawnHeadingsDoNot) {
    m_list.OnColumnClick(1);
    ASSERT_TRUE(m_list.IsSortAscending());

    EXPECT_TRUE(m_list.ResetList());
    EXPECT_EQ(m_list.RowCount(), 0);
    EXPECT_EQ(m_list.ColumnCount(), 0);
    // The column index outlives the columns themselves, so until new ones are set it refers to a
    // column that does not exist.
    EXPECT_EQ(m_list.SortColumn(), 1);
    EXPECT_TRUE(m_list.IsSortAscending());
    EXPECT_FALSE(m_list.HeaderState().ShowsTriangle(1));

    ASSERT_TRUE(m_list.SetColumnSpec("x, 10; y, 10"));
    m_list.AddRow({"r0", "1"});
    m_list.AddRow({"r1", "2"});
    // The remembered column: the first click on it reverses the last direction.
    m_list.OnColumnClick(1);
    // Ascending was remembered from before the reset, so this click turns to descending although
    // the new list was not sorted before.
    EXPECT_FALSE(m_list.IsSortAscending());
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"2", "1"}));
}

TEST_F(SortListCtrlSort, DeleteAllRowsKeepsColumnsAndSortState) {
    m_list.OnColumnClick(2);
    m_list.DeleteAllRows();
    EXPECT_EQ(m_list.RowCount(), 0);
    EXPECT_EQ(m_list.ColumnCount(), 3);
    EXPECT_EQ(m_list.SortColumn(), 2);
    // Unlike ResetList, the columns stay, and so does the triangle on the heading.
    EXPECT_TRUE(m_list.HeaderState().ShowsTriangle(2));
}

TEST_F(SortListCtrlSort, RowAddedAfterSortGoesToTheEnd) {
    m_list.OnColumnClick(1);
    // Adding does not sort again: by value "1" belongs first, yet it gets index 3, after the three
    // sorted rows.
    EXPECT_EQ(m_list.AddRow({"d", "1", "01/01/2000"}), 3);
    EXPECT_EQ(ColumnTexts(m_list, 1), (std::vector<std::string>{"9", "10", "100", "1"}));
}

TEST_F(SortListCtrlSort, ClickOutsideTheColumnsChangesNothing) {
    // With three columns, 3 is the first index past the end; -1 is also what SortColumn reports
    // while nothing is sorted.
    m_list.OnColumnClick(3);
    m_list.OnColumnClick(-1);
    EXPECT_EQ(m_list.SortColumn(), -1);
    EXPECT_EQ(ColumnTexts(m_list, 0), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(SortListCtrlSortStability, EqualRowsKeepTheirOrderInBothDirections) {
    CSortListCtrl list;
    ASSERT_TRUE(list.SetColumnSpec("key, 10; id, 10"));
    // The row count is read before the row is added, so the ids are 0 to 4 in order of insertion.
    for (const char* pszKey : {"2", "1", "2", "1", "2"})
        list.AddRow({pszKey, std::to_string(list.RowCount())});

    list.OnColumnClick(0);
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"1", "3", "0", "2", "4"}));
    list.OnColumnClick(0);
    // Descending must reverse the comparison, not the finished list: turning the ascending result
    // around would give 4, 2, 0, 3, 1 and break the order of equal keys.
    EXPECT_EQ(ColumnTexts(list, 1), (std::vector<std::string>{"0", "2", "4", "1", "3"}));
}

TEST(SortListCtrlSortStability, MixedKindsColumnSortsToAPermutation) {
    // Classifying only the first operand makes the order inconsistent (a < b and
    // b < a at once); the sort must still end and keep every row exactly once.
    CSortListCtrl list;
    ASSERT_TRUE(list.SetColumnSpec("mixed, 10; id, 10"));
    const char* apszKinds[] = {"12", "abc", "", "-5", "01/01/2010", "0x0000001F", "1.5", "Z", "9"};
    unsigned int nSeed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // A linear congruential step whose unsigned overflow simply wraps, so each run sorts the
        // same keys. The draws below shift the low bits away because those repeat after short
        // periods.
        nSeed = nSeed * 1103515245u + 12345u;
        std::string strKey = apszKinds[(nSeed >> 16) % 9];
        // About a third of the keys get a number from 0 to 16 appended, which can change their
        // kind: "01/01/2010" with a 3 behind it is no longer a date.
        if ((nSeed >> 8) % 3 == 0)
            strKey += std::to_string(i % 17);
        list.AddRow({strKey, std::to_string(i)});
    }
    // Ascending, descending, ascending, with each sort starting from the order the previous one
    // left.
    for (int nClick = 0; nClick < 3; ++nClick) {
        list.OnColumnClick(0);
        std::vector<int> vecIds;
        for (int nRow = 0; nRow < list.RowCount(); ++nRow)
            vecIds.push_back(std::stoi(list.CellText(nRow, 1)));
        // The order itself is not checked, since mixed kinds have no consistent one. Sorted ids
        // must read 0 to 2999, which a lost or doubled row would break.
        std::sort(vecIds.begin(), vecIds.end());
        ASSERT_EQ(vecIds.size(), 3000u);
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(vecIds[static_cast<std::size_t>(i)], i);
    }
}

TEST(SortListCtrlRows, AddRowKeepsOneTextPerColumn) {
    CSortListCtrl list;
    // Without columns there is nowhere to put a row.
    EXPECT_EQ(list.AddRow({"lost"}), -1);
    EXPECT_EQ(list.RowCount(), 0);

    ASSERT_TRUE(list.SetColumnSpec("a, 1; b, 1; c, 1"));
    EXPECT_EQ(list.AddRow({"only"}), 0);
    EXPECT_EQ(list.AddRow({"1", "2", "3", "surplus"}), 1);
    // Missing cells are filled with empty texts and surplus ones dropped, so each row has as many
    // texts as there are columns.
    EXPECT_EQ(TextsOf(list.Rows()[0]), (std::vector<std::string>{"only", "", ""}));
    EXPECT_EQ(TextsOf(list.Rows()[1]), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list.RowImage(0), kNoRowImage);
    // A row index outside the list gives an empty text or kNoRowImage instead of an error.
    EXPECT_EQ(list.CellText(5, 0), "");
    EXPECT_EQ(list.RowImage(-1), kNoRowImage);

    // Sorting on a column the short row did not give reads its empty text.
    list.OnColumnClick(2);
    // The empty text counts as the number 0 and sorts before "3", so the short row stays first.
    EXPECT_EQ(list.CellText(0, 0), "only");
}

TEST(SortListCtrlRows, ResetListOfAnEmptyListReturnsTrue) {
    CSortListCtrl list;
    EXPECT_TRUE(list.ResetList());
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.RowCount(), 0);
}

// Records each notification with the row and column counts seen at that moment.
class CRecordingObserver : public CListObserver {
public:
    struct Event {
        bool bChanging;
        ListChangeKind eKind;
        int nFirst;
        int nLast;
        int nRows;
        int nColumns;
        bool operator==(const Event&) const = default;
    };

    // Keeps a reference, so the list has to outlive the observer; the test declares the list
    // first.
    explicit CRecordingObserver(const CSortListCtrl& list) : m_list(list) {}
    void OnListChanging(const ListChange& change) override { Record(true, change); }
    void OnListChanged(const ListChange& change) override { Record(false, change); }

    std::vector<Event> m_vecEvents;

private:
    void Record(bool bChanging, const ListChange& change) {
        m_vecEvents.push_back({bChanging, change.m_eKind, change.m_nFirst, change.m_nLast,
                               m_list.RowCount(), m_list.ColumnCount()});
    }
    const CSortListCtrl& m_list;
};

using Event = CRecordingObserver::Event;

// The calls below must yield exactly the listed events, so those that change nothing are as much a
// part of the check as the others.
TEST(SortListCtrlObserver, EachChangeIsBracketedWithTheOldCountsBeforeAndNewAfter) {
    CSortListCtrl list;
    CRecordingObserver observer(list);
    list.SetObserver(&observer);

    list.ResetList();       // nothing to remove: no events
    list.SetColumnSpec(""); // nothing to add: no events
    list.SetColumnSpec("a, 1; b, 1");
    list.OnColumnClick(1); // empty list: only the heading changes
    list.AddRow({"x", "2"});
    list.AddRow({"y", "1"});
    list.OnColumnClick(1);
    list.ResetList();
    // Once the observer is detached, the SetColumnSpec that follows must leave no trace in the
    // recorded events.
    list.SetObserver(nullptr);
    list.SetColumnSpec("c, 1");

    using K = ListChangeKind;
    // Each entry holds the before flag, the kind, the first and last index, then the row and
    // column counts at that moment. SortChanged spans both columns, 0 to 1, though the click was
    // on column 1. The click on the empty list brings no RowsSorted pair, and ResetList removes
    // the rows before the columns.
    const std::vector<Event> vecExpected{
        {true, K::ColumnsInserted, 0, 1, 0, 0}, {false, K::ColumnsInserted, 0, 1, 0, 2},
        {true, K::SortChanged, 0, 1, 0, 2},     {false, K::SortChanged, 0, 1, 0, 2},
        {true, K::RowsInserted, 0, 0, 0, 2},    {false, K::RowsInserted, 0, 0, 1, 2},
        {true, K::RowsInserted, 1, 1, 1, 2},    {false, K::RowsInserted, 1, 1, 2, 2},
        {true, K::SortChanged, 0, 1, 2, 2},     {false, K::SortChanged, 0, 1, 2, 2},
        {true, K::RowsSorted, 0, 1, 2, 2},      {false, K::RowsSorted, 0, 1, 2, 2},
        {true, K::RowsRemoved, 0, 1, 2, 2},     {false, K::RowsRemoved, 0, 1, 0, 2},
        {true, K::ColumnsRemoved, 0, 1, 0, 2},  {false, K::ColumnsRemoved, 0, 1, 0, 0},
    };
    EXPECT_EQ(observer.m_vecEvents, vecExpected);
}

TEST(SortListCtrlObserver, SortNotificationsSeeTheOldThenTheNewState) {
    CSortListCtrl list;
    ASSERT_TRUE(list.SetColumnSpec("a, 1"));
    list.AddRow({"2"});
    list.AddRow({"1"});

    // Each note joins the moment, the kind of change, the sort column and the first cell, all read
    // during the call.
    struct CSortWatcher : CListObserver {
        const CSortListCtrl* pList = nullptr;
        std::vector<std::string> vecSeen;
        void OnListChanging(const ListChange& change) override { Note("before", change); }
        void OnListChanged(const ListChange& change) override { Note("after", change); }
        void Note(const char* pszWhen, const ListChange& change) {
            vecSeen.push_back(
                std::string(pszWhen) +
                (change.m_eKind == ListChangeKind::SortChanged ? " sort " : " rows ") +
                std::to_string(pList->SortColumn()) + " " + pList->CellText(0, 0));
        }
    } watcher;
    watcher.pList = &list;
    list.SetObserver(&watcher);
    list.OnColumnClick(0);
    // The sort column changes from -1 to 0 in the first pair while the top cell is still 2; the
    // rows move only within the second pair. An observer told of SortChanged therefore still sees
    // the old row order.
    EXPECT_EQ(watcher.vecSeen, (std::vector<std::string>{"before sort -1 2", "after sort 0 2",
                                                         "before rows 0 2", "after rows 0 1"}));
}
} // namespace
