#pragma once
// The logic of every list of the program: columns from a column spec text,
// rows that keep their own copies of their texts, and the sort on a column
// click. A widget (a table model over it) shows rows by index and is told of
// every change through a CListObserver.

#include "listctrl/CellStore.h"
#include "listctrl/ColumnSpec.h"
#include "listctrl/ListObserver.h"
#include "listctrl/RowRecord.h"
#include "listctrl/SortHeaderState.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSortListCtrl {
public:
    CSortListCtrl() = default;
    virtual ~CSortListCtrl() = default;
    CSortListCtrl(const CSortListCtrl&) = delete;
    CSortListCtrl& operator=(const CSortListCtrl&) = delete;

    // Appends the columns of the spec text. False, adding none, when the
    // list holds rows: their records could not hold texts for the new columns.
    bool SetColumnSpec(std::string_view strSpec);

    // Appends a row and returns its index, or -1 without columns. The row keeps
    // its own copy of one text per column: missing texts are empty, surplus ones
    // are dropped.
    int AddRow(std::span<const std::string_view> texts);
    int AddRow(std::initializer_list<std::string_view> texts);
    int AddRow(const std::vector<std::string>& vecTexts);
    // The same, with the small-image index the row's first cell shows.
    int AddRowWithImage(int nImage, std::span<const std::string_view> texts);
    int AddRowWithImage(int nImage, const std::vector<std::string>& vecTexts);
    // Room for nRows more rows, when the caller knows how many follow.
    void ReserveRows(std::size_t nRows);

    void DeleteAllRows();
    // Deletes the rows, then the columns. The sort column and direction remain.
    bool ResetList();

    // First click on a column sorts it ascending, the next click on the same
    // column descending, and so on; a click on another column starts ascending.
    void OnColumnClick(int nColumn);
    // Negative, 0 or positive for two rows by the sort column and direction;
    // the sort orders by the same rule.
    int CompareRows(const RowRecord& row1, const RowRecord& row2) const;

    int ColumnCount() const { return m_nColumnCount; }
    // Changes whenever columns are added or removed, not when rows are: a
    // widget keeps the widths the user gave the columns until it changes.
    unsigned ColumnSetVersion() const { return m_uColumnSetVersion; }
    const std::string& ColumnTitle(int nColumn) const;
    int ColumnWidth(int nColumn) const;
    ColumnAlign ColumnAlignment(int nColumn) const;

    int RowCount() const { return static_cast<int>(m_vecRows.size()); }
    const std::vector<RowRecord>& Rows() const { return m_vecRows; }
    // The empty text for a cell outside the list. Valid until the rows are deleted.
    CCellText CellText(int nRow, int nColumn) const;
    // kNoRowImage for a row without image or outside the list.
    int RowImage(int nRow) const;

    int SortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }
    const CSortHeaderState& HeaderState() const { return m_ctlHeader; }
    // After a sort: element i is the index row i had before it.
    const std::vector<int>& LastSortOrder() const { return m_vecLastSortOrder; }

    // One observer at a time; null detaches. The observer must outlive the
    // list or detach first.
    void SetObserver(CListObserver* pObserver) { m_pObserver = pObserver; }

private:
    const ListColumn* FindColumn(int nColumn) const;
    void SortRows();
    void NotifyChanging(ListChangeKind eKind, int nFirst, int nLast);
    void NotifyChanged(ListChangeKind eKind, int nFirst, int nLast);

    CSortHeaderState m_ctlHeader;
    int m_nColumnCount = 0; // always m_vecColumns.size()
    unsigned m_uColumnSetVersion = 0;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    std::vector<ListColumn> m_vecColumns;
    // The last spec text parsed and its columns: a list refilled again and
    // again (a dump of every relocation block) sets the same spec each time.
    std::string m_strParsedSpec;
    std::vector<ListColumn> m_vecParsedColumns;
    std::vector<RowRecord> m_vecRows;
    CCellStore m_cellStore; // the texts of m_vecRows
    std::vector<int> m_vecLastSortOrder;
    CListObserver* m_pObserver = nullptr;
};
