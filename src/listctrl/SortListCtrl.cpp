#include "listctrl/SortListCtrl.h"

#include "listctrl/CellCap.h"
#include "listctrl/ColumnSortOrder.h"
#include "listctrl/RowCompare.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

bool CSortListCtrl::SetColumnSpec(std::string_view strSpec) {
    if (!m_vecRows.empty())
        return false;
    // Parsing is skipped when the text equals the last one parsed.
    if (strSpec != m_strParsedSpec) {
        m_vecParsedColumns = ParseColumnSpec(strSpec);
        m_strParsedSpec = strSpec;
    }
    // Work on a copy: the loop below moves the columns out, and the parsed ones must stay intact
    // for the next call with the same spec.
    std::vector<ListColumn> vecNew = m_vecParsedColumns;
    if (vecNew.empty())
        return true;

    // New columns go after the existing ones: with 3 present and 2 added, the notices carry 3 to
    // 4.
    const int nFirst = m_nColumnCount;
    const int nLast = nFirst + static_cast<int>(vecNew.size()) - 1;
    NotifyChanging(ListChangeKind::ColumnsInserted, nFirst, nLast);
    for (ListColumn& column : vecNew)
        m_vecColumns.push_back(std::move(column));
    m_nColumnCount = static_cast<int>(m_vecColumns.size());
    ++m_uColumnSetVersion;
    NotifyChanged(ListChangeKind::ColumnsInserted, nFirst, nLast);
    return true;
}

int CSortListCtrl::AddRow(std::span<const std::string_view> texts) {
    return AddRowWithImage(kNoRowImage, texts);
}

int CSortListCtrl::AddRow(std::initializer_list<std::string_view> texts) {
    return AddRowWithImage(kNoRowImage, std::span<const std::string_view>(texts));
}

int CSortListCtrl::AddRow(const std::vector<std::string>& vecTexts) {
    return AddRowWithImage(kNoRowImage, vecTexts);
}

int CSortListCtrl::AddRowWithImage(int nImage, const std::vector<std::string>& vecTexts) {
    // These views borrow from vecTexts and need to last only for this call, because the row gets
    // its own copies.
    std::vector<std::string_view> vecViews(vecTexts.begin(), vecTexts.end());
    return AddRowWithImage(nImage, std::span<const std::string_view>(vecViews));
}

int CSortListCtrl::AddRowWithImage(int nImage, std::span<const std::string_view> texts) {
    if (m_nColumnCount == 0)
        return -1;
    // Every record holds exactly one text per column, so no cell read can miss.
    const std::string_view* pTexts = nullptr;
    if (std::any_of(texts.begin(), texts.end(),
                    [](std::string_view text) { return text.size() > kMaxCellBytes; })) {
        std::vector<std::string> vecOwned(texts.size());
        std::vector<std::string_view> vecCapped(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            vecCapped[i] = CapCellText(texts[i], vecOwned[i]);
        pTexts = m_cellStore.AddTexts(vecCapped, static_cast<std::size_t>(m_nColumnCount));
    } else {
        pTexts = m_cellStore.AddTexts(texts, static_cast<std::size_t>(m_nColumnCount));
    }

    const int nRow = RowCount();
    NotifyChanging(ListChangeKind::RowsInserted, nRow, nRow);
    m_vecRows.push_back(RowRecord{pTexts, m_nColumnCount, nImage});
    NotifyChanged(ListChangeKind::RowsInserted, nRow, nRow);
    return nRow;
}

void CSortListCtrl::ReserveRows(std::size_t nRows) {
    m_vecRows.reserve(m_vecRows.size() + nRows);
}

void CSortListCtrl::DeleteAllRows() {
    if (m_vecRows.empty())
        return;
    // Taken before the rows are cleared, as the closing notice still needs the old range.
    const int nLast = RowCount() - 1;
    NotifyChanging(ListChangeKind::RowsRemoved, 0, nLast);
    // Records go before the store, because they point into its texts.
    m_vecRows.clear();
    m_cellStore.Clear();
    m_vecLastSortOrder.clear();
    NotifyChanged(ListChangeKind::RowsRemoved, 0, nLast);
}

bool CSortListCtrl::ResetList() {
    // Rows must go first: their records were built for the columns about to be removed. Each of
    // the two steps sends its own pair of notices, and an empty step sends none.
    DeleteAllRows();
    if (m_nColumnCount > 0) {
        const int nLast = m_nColumnCount - 1;
        NotifyChanging(ListChangeKind::ColumnsRemoved, 0, nLast);
        m_vecColumns.clear();
        m_nColumnCount = 0;
        ++m_uColumnSetVersion;
        m_ctlHeader.OnItemsDeleted();
        NotifyChanged(ListChangeKind::ColumnsRemoved, 0, nLast);
    }
    return true;
}

void CSortListCtrl::OnColumnClick(int nColumn) {
    // A click can only come from a heading that exists.
    if (nColumn < 0 || nColumn >= m_nColumnCount)
        return;
    // The last sort column survives ResetList, so after a refill the first click on that same
    // column still flips the direction.
    const bool bAscending = nColumn == m_nSortColumn ? !m_bSortAscending : true;

    const int nLastColumn = m_nColumnCount - 1;
    NotifyChanging(ListChangeKind::SortChanged, 0, nLastColumn);
    m_bSortAscending = bAscending;
    m_nSortColumn = nColumn;
    m_ctlHeader.SetSortImage(m_nSortColumn, m_bSortAscending);
    NotifyChanged(ListChangeKind::SortChanged, 0, nLastColumn);
    // Runs after the sort change is complete, so observers get two separate pairs of notices; an
    // empty list gets just the first.
    SortRows();
}

int CSortListCtrl::CompareRows(const RowRecord& row1, const RowRecord& row2) const {
    // Before the first click the sort column is -1, for which both records give the empty text.
    return CompareCellTexts(row1.Text(m_nSortColumn), row2.Text(m_nSortColumn), m_bSortAscending);
}

void CSortListCtrl::SortRows() {
    const int nCount = RowCount();
    if (nCount == 0)
        return;
    // The order is worked out while the rows are still in place, so the changing notice goes out
    // just before they move.
    const std::vector<int> vecOrder = ColumnSortOrder(m_vecRows, m_nSortColumn, m_bSortAscending);

    const int nLast = nCount - 1;
    NotifyChanging(ListChangeKind::RowsSorted, 0, nLast);
    std::vector<RowRecord> vecSorted;
    vecSorted.reserve(m_vecRows.size());
    // The order must name each old index exactly once. With {2, 0, 1}, old row 2 becomes row 0 and
    // old row 0 becomes row 1.
    for (int nRow : vecOrder)
        vecSorted.push_back(std::move(m_vecRows[static_cast<std::size_t>(nRow)]));
    m_vecLastSortOrder = vecOrder;
    m_vecRows = std::move(vecSorted);
    NotifyChanged(ListChangeKind::RowsSorted, 0, nLast);
}

const ListColumn* CSortListCtrl::FindColumn(int nColumn) const {
    if (nColumn < 0 || nColumn >= m_nColumnCount)
        return nullptr;
    return &m_vecColumns[static_cast<std::size_t>(nColumn)];
}

const std::string& CSortListCtrl::ColumnTitle(int nColumn) const {
    // The function returns a reference, so the fallback for a missing column needs storage that
    // outlives the call.
    static const std::string s_strEmpty;
    const ListColumn* pColumn = FindColumn(nColumn);
    return pColumn != nullptr ? pColumn->m_strTitle : s_strEmpty;
}

int CSortListCtrl::ColumnWidth(int nColumn) const {
    const ListColumn* pColumn = FindColumn(nColumn);
    return pColumn != nullptr ? pColumn->m_nWidth : 0;
}

ColumnAlign CSortListCtrl::ColumnAlignment(int nColumn) const {
    const ListColumn* pColumn = FindColumn(nColumn);
    return pColumn != nullptr ? pColumn->m_eAlign : ColumnAlign::Left;
}

CCellText CSortListCtrl::CellText(int nRow, int nColumn) const {
    if (nRow < 0 || nRow >= RowCount())
        return CCellText();
    // Only the row is checked here; the record itself answers a column out of range with the empty
    // text.
    return m_vecRows[static_cast<std::size_t>(nRow)].Text(nColumn);
}

int CSortListCtrl::RowImage(int nRow) const {
    if (nRow < 0 || nRow >= RowCount())
        return kNoRowImage;
    return m_vecRows[static_cast<std::size_t>(nRow)].m_nImage;
}

void CSortListCtrl::NotifyChanging(ListChangeKind eKind, int nFirst, int nLast) {
    if (m_pObserver != nullptr)
        m_pObserver->OnListChanging(ListChange{eKind, nFirst, nLast});
}

void CSortListCtrl::NotifyChanged(ListChangeKind eKind, int nFirst, int nLast) {
    if (m_pObserver != nullptr)
        m_pObserver->OnListChanged(ListChange{eKind, nFirst, nLast});
}
