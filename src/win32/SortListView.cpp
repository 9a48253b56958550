/*
 * Keeps an owner-data list view and a CSortListCtrl in step. Attach subclasses the control and
 * registers this view as the list's observer. Changes in the list then arrive through
 * OnListChanging and OnListChanged and update the columns, the row count or the headings. In the
 * other direction, OnNotify passes the control's cell requests and heading clicks to the list, and
 * ListProc catches the drawing of headings. Detach cuts both links.
 */
#include "win32/SortListView.h"

#include "cmn/platform/WideText_win32.h"
#include "listctrl/ColumnScale.h"
#include "win32/SortHeaderCtrl.h"

#include <algorithm>

namespace {
constexpr UINT_PTR kListSubclassId = 1;
} // namespace

// Without this the list and the subclass procedure would keep pointers to a destroyed view.
CSortListView::~CSortListView() {
    Detach();
}

void CSortListView::Attach(HWND hList, CSortListCtrl& list) {
    // Releases an earlier binding first, so no former list or window still points at this view.
    Detach();
    m_hList = hList;
    m_pList = &list;
    ::SetWindowSubclass(m_hList, &CSortListView::ListProc, kListSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
    list.SetObserver(this);
    // Columns that the list already has were announced before this view observed it, so they are
    // inserted here. Three columns give the range 0 to 2.
    if (list.ColumnCount() > 0)
        InsertColumns(0, list.ColumnCount() - 1);
    SyncItemCount();
}

void CSortListView::Detach() {
    if (m_pList != nullptr)
        m_pList->SetObserver(nullptr);
    // The control may be destroyed before the view, so the handle is checked first. A second
    // Detach finds both pointers null and does nothing.
    if (m_hList != nullptr && ::IsWindow(m_hList))
        ::RemoveWindowSubclass(m_hList, &CSortListView::ListProc, kListSubclassId);
    m_hList = nullptr;
    m_pList = nullptr;
}

HWND CSortListView::GetHeader() const {
    return m_hList == nullptr ? nullptr : ListView_GetHeader(m_hList);
}

bool CSortListView::OnNotify(const NMHDR& hdr, LRESULT& lResult) {
    if (m_pList == nullptr || hdr.hwndFrom != m_hList)
        return false;
    switch (hdr.code) {
    case LVN_GETDISPINFOW:
        // The answer goes back in the notification structure itself, hence the cast that removes
        // const.
        OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
        lResult = 0;
        return true;
    case LVN_COLUMNCLICK:
        m_pList->OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(&hdr)->iSubItem);
        lResult = 0;
        return true;
    default:
        return false;
    }
}

void CSortListView::OnGetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // The control supplies the buffer and its size. A longer text is cut to cchTextMax - 1
    // characters and a terminator.
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::wstring strText = WideFromUtf8(m_pList->CellText(item.iItem, item.iSubItem));
        ::lstrcpynW(item.pszText, strText.c_str(), item.cchTextMax);
    }
    // Only the first column carries the row's icon. Any negative image number becomes -1.
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == 0)
        item.iImage = std::max(m_pList->RowImage(item.iItem), -1);
}

std::vector<int> CSortListView::SelectedRows() const {
    std::vector<int> vecRows;
    int nRow = -1;
    // Starting from -1 includes row 0 in the search. Each later search begins after the row just
    // found, so the loop ends.
    while ((nRow = ListView_GetNextItem(m_hList, nRow, LVNI_SELECTED)) != -1)
        vecRows.push_back(nRow);
    return vecRows;
}

void CSortListView::SelectRow(int nRow, bool bSelected) {
    ListView_SetItemState(m_hList, nRow, bSelected ? LVIS_SELECTED : 0u, LVIS_SELECTED);
}

void CSortListView::ClearSelection() {
    // Row -1 stands for every row.
    ListView_SetItemState(m_hList, -1, 0u, LVIS_SELECTED);
}

void CSortListView::OnListChanging(const ListChange& change) {
    if (change.m_eKind == ListChangeKind::ColumnsRemoved)
        RemoveColumns(change.m_nFirst, change.m_nLast);
}

void CSortListView::OnListChanged(const ListChange& change) {
    if (m_hList == nullptr)
        return;
    switch (change.m_eKind) {
    case ListChangeKind::ColumnsInserted:
        InsertColumns(change.m_nFirst, change.m_nLast);
        break;
    case ListChangeKind::ColumnsRemoved:
        // OnListChanging has already removed these columns from the control.
        break;
    case ListChangeKind::RowsInserted:
    case ListChangeKind::RowsRemoved:
        // Inside a bulk change the new count is only noted; EndBulkChange passes it on.
        if (m_nBulkDepth > 0)
            m_bCountChanged = true;
        else
            SyncItemCount();
        break;
    case ListChangeKind::RowsSorted:
        ::InvalidateRect(m_hList, nullptr, TRUE);
        break;
    case ListChangeKind::SortChanged:
        SyncOwnerDrawHeadings();
        break;
    }
}

void CSortListView::EndBulkChange() {
    // Bulk changes nest, and only the outermost end updates the control. Two begins followed by
    // 500 inserted rows give one update, at the second end. The guard keeps an unmatched end from
    // driving the depth below zero.
    if (m_nBulkDepth > 0)
        --m_nBulkDepth;
    if (m_nBulkDepth == 0 && m_bCountChanged && m_pList != nullptr) {
        m_bCountChanged = false;
        SyncItemCount();
    }
}

// The sample's width in the list's font, which the column widths scale with.
int CSortListView::SampleWidth() const {
    HDC hDC = ::GetDC(m_hList);
    // The width has to be measured in the control's own font. The old font is selected back before
    // the device context is released.
    HGDIOBJ hOldFont =
        ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hList, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, kColumnScaleSample.data(),
                            static_cast<int>(kColumnScaleSample.size()), &size);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hList, hDC);
    return size.cx;
}

void CSortListView::InsertColumns(int nFirst, int nLast) {
    const int nSampleWidth = SampleWidth();
    for (int nColumn = nFirst; nColumn <= nLast; ++nColumn) {
        // Not const, because pszText takes a writable pointer; the string must live until the
        // message returns.
        std::wstring strTitle = WideFromUtf8(m_pList->ColumnTitle(nColumn));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = ScaleColumnWidth(m_pList->ColumnWidth(nColumn), nSampleWidth);
        column.pszText = strTitle.data();
        ::SendMessageW(m_hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nColumn),
                       reinterpret_cast<LPARAM>(&column));
    }
}

void CSortListView::RemoveColumns(int nFirst, int nLast) {
    // Deleting from the end keeps the indices of the columns still to go.
    for (int nColumn = nLast; nColumn >= nFirst; --nColumn)
        ListView_DeleteColumn(m_hList, nColumn);
}

// Repaints as well as setting the count, because rows can differ while their number stays the
// same.
void CSortListView::SyncItemCount() {
    // Owner data: the control only needs the count; it asks for the cells.
    ListView_SetItemCountEx(m_hList, m_pList->RowCount(), LVSICF_NOSCROLL);
    ::InvalidateRect(m_hList, nullptr, TRUE);
}

void CSortListView::SyncOwnerDrawHeadings() {
    HWND hHeader = GetHeader();
    const CSortHeaderState& state = m_pList->HeaderState();
    const int nItems = Header_GetItemCount(hHeader);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        // Headings that the list does not mark as owner-drawn keep the control's own drawing.
        if (!state.IsOwnerDrawn(nItem))
            continue;
        HDITEMW item{};
        // The format is read, extended and written back, so the heading's alignment bits survive.
        item.mask = HDI_FORMAT;
        Header_GetItem(hHeader, nItem, &item);
        item.fmt |= HDF_OWNERDRAW;
        Header_SetItem(hHeader, nItem, &item);
    }
    ::InvalidateRect(hHeader, nullptr, TRUE);
}

bool CSortListView::OnDrawItem(const DRAWITEMSTRUCT& item) {
    // Checking the header handle keeps items of other controls out.
    if (m_pList == nullptr || item.hwndItem != GetHeader() || item.CtlType != ODT_HEADER)
        return false;
    CSortHeaderCtrl::DrawItem(item, m_pList->HeaderState());
    return true;
}

// The default takes no message; a derived view overrides this to see messages before the control
// does.
bool CSortListView::OnListMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT CALLBACK CSortListView::ListProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR dwRefData) {
    // This is the pointer that Attach registered, valid as long as the subclass is removed before
    // the view goes away.
    auto* pView = reinterpret_cast<CSortListView*>(dwRefData);
    // The owner-drawn headings ask their parent, the list view, to draw them.
    if (nMsg == WM_DRAWITEM && pView->m_pList != nullptr &&
        pView->OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
    LRESULT lResult = 0;
    if (pView->OnListMessage(nMsg, wParam, lParam, lResult))
        return lResult;
    return ::DefSubclassProc(hWnd, nMsg, wParam, lParam);
}
