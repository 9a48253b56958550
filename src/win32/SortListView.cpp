#include "win32/SortListView.h"

#include "cmn/platform/WideText_win32.h"
#include "listctrl/CellDisplayText.h"
#include "listctrl/ColumnFit.h"
#include "listctrl/ColumnScale.h"
#include "win32/SortHeaderCtrl.h"

#include <algorithm>

namespace {
constexpr UINT_PTR kListSubclassId = 1;
// What a cell needs beside its text: the control's label margins on both
// sides, and the small image of a first cell that has one.
constexpr int kCellTextPadding = 16;
constexpr int kImageGap = 4;

// The list's font in a device context of the list, for as long as it lives.
class CListFontDC {
public:
    explicit CListFontDC(HWND hList)
        : m_hList(hList), m_hDC(::GetDC(hList)),
          m_hOldFont(::SelectObject(
              m_hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(hList, WM_GETFONT, 0, 0)))) {}
    ~CListFontDC() {
        ::SelectObject(m_hDC, m_hOldFont);
        ::ReleaseDC(m_hList, m_hDC);
    }
    CListFontDC(const CListFontDC&) = delete;
    CListFontDC& operator=(const CListFontDC&) = delete;
    HDC Get() const { return m_hDC; }

    int TextWidth(const std::wstring& strText) const {
        SIZE size{};
        ::GetTextExtentPoint32W(m_hDC, strText.c_str(), static_cast<int>(strText.size()), &size);
        return size.cx;
    }

private:
    HWND m_hList;
    HDC m_hDC;
    HGDIOBJ m_hOldFont;
};

// Bounds of the font's advances for ColumnFit: each ASCII character's own,
// and for any other the widest of an ideograph, the line-break mark and the
// font's widest glyph.
CTextWidthBound WidthBoundOf(const CListFontDC& dc) {
    CTextWidthBound bound;
    INT widths[128] = {};
    if (::GetCharWidth32W(dc.Get(), 0, 127, widths))
        for (std::size_t i = 0; i < 128; ++i)
            bound.arrAscii[i] = widths[i];
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    bound.nOther =
        std::max({static_cast<int>(metrics.tmMaxCharWidth), static_cast<int>(metrics.tmHeight),
                  dc.TextWidth(L"\u4E2D"), dc.TextWidth(WideFromUtf8(kLineBreakMark))});
    return bound;
}
// The cell as the list view draws it: on one line, and tabs as blanks (the
// list view would draw each as a box); copies take the row's own text.
std::wstring ShownCellText(std::string_view text) {
    std::wstring strText = WideFromUtf8(SingleLineText(text));
    std::replace(strText.begin(), strText.end(), L'\t', L' ');
    return strText;
}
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
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        // A row is one line high: line breaks are drawn as a mark.
        const std::wstring strText = ShownCellText(m_pList->CellText(item.iItem, item.iSubItem));
        ::lstrcpynW(item.pszText, strText.c_str(), item.cchTextMax);
    }
    if ((item.mask & LVIF_IMAGE) != 0 && item.iSubItem == 0)
        item.iImage = std::max(m_pList->RowImage(item.iItem), -1);
}

std::vector<int> CSortListView::SelectedRows() const {
    // Each question to the control costs a message, which under Wine takes
    // longer than copying the row: with every row or none selected, the count
    // says which, and a walk stops at the last selected row.
    const int nSelected = static_cast<int>(ListView_GetSelectedCount(m_hList));
    const int nRows = ListView_GetItemCount(m_hList);
    std::vector<int> vecRows;
    if (nSelected <= 0)
        return vecRows;
    vecRows.reserve(static_cast<std::size_t>(nSelected));
    if (nSelected >= nRows) {
        for (int nRow = 0; nRow < nRows; ++nRow)
            vecRows.push_back(nRow);
        return vecRows;
    }
    int nRow = -1;
    while (static_cast<int>(vecRows.size()) < nSelected &&
           (nRow = ListView_GetNextItem(m_hList, nRow, LVNI_SELECTED)) != -1)
        vecRows.push_back(nRow);
    return vecRows;
}

void CSortListView::SelectRow(int nRow, bool bSelected) {
    ListView_SetItemState(m_hList, nRow, bSelected ? LVIS_SELECTED : 0u, LVIS_SELECTED);
}

void CSortListView::ClearSelection() {
    SetEveryRowSelected(false);
}

void CSortListView::SelectAll() {
    SetEveryRowSelected(true);
}

void CSortListView::SetEveryRowSelected(bool bSelected) {
    // Row -1 stands for every row. Some list views (Wine's) invalidate each
    // row on the way, 64 000 rows in seconds: the list repaints once instead.
    const bool bStopped = m_nBulkDepth == 0 && StopRedraw();
    ListView_SetItemState(m_hList, -1, bSelected ? LVIS_SELECTED : 0u, LVIS_SELECTED);
    if (bStopped)
        ResumeRedraw();
}

void CSortListView::OnListChanging(const ListChange& change) {
    if (change.m_eKind != ListChangeKind::ColumnsRemoved)
        return;
    // A list view may remove and insert columns row by row (Wine's takes
    // 0.15 s with 40 000 rows): the rows go first and come back once the
    // new columns are there.
    if (ListView_GetItemCount(m_hList) > 0) {
        ListView_SetItemCountEx(m_hList, 0, LVSICF_NOSCROLL);
        m_bCountChanged = true;
    }
    RemoveColumns(change.m_nFirst, change.m_nLast);
}

void CSortListView::OnListChanged(const ListChange& change) {
    if (m_hList == nullptr)
        return;
    switch (change.m_eKind) {
    case ListChangeKind::ColumnsInserted:
        InsertColumns(change.m_nFirst, change.m_nLast);
        SyncCountOutsideBulkChange();
        break;
    case ListChangeKind::ColumnsRemoved:
        SyncCountOutsideBulkChange();
        break;
    case ListChangeKind::RowsInserted:
    case ListChangeKind::RowsRemoved:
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

void CSortListView::SyncCountOutsideBulkChange() {
    if (m_nBulkDepth == 0 && m_bCountChanged) {
        m_bCountChanged = false;
        SyncItemCount();
    }
}

void CSortListView::BeginBulkChange() {
    // Each column and count change would repaint the list and its header:
    // under Wine tens of milliseconds each. They are painted once, at the end.
    if (m_nBulkDepth++ == 0 && m_hList != nullptr)
        m_bRedrawStopped = StopRedraw();
}

void CSortListView::EndBulkChange() {
    if (m_nBulkDepth > 0)
        --m_nBulkDepth;
    if (m_nBulkDepth != 0)
        return;
    if (m_bCountChanged && m_pList != nullptr) {
        m_bCountChanged = false;
        SyncItemCount();
    }
    if (m_pList != nullptr && m_hList != nullptr)
        FitColumns(m_pList->ColumnSetVersion() != m_uFittedColumnSet);
    if (m_bRedrawStopped) {
        m_bRedrawStopped = false;
        ResumeRedraw();
    }
}

namespace {
bool IsShown(HWND hWnd) {
    return hWnd != nullptr && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}
} // namespace

bool CSortListView::StopRedraw() {
    // WM_SETREDRAW TRUE shows a window (FALSE takes its WS_VISIBLE away), so
    // a hidden list or header is left as it is, and only what was stopped
    // resumes.
    if (!IsShown(m_hList))
        return false;
    ::SendMessageW(m_hList, WM_SETREDRAW, FALSE, 0);
    m_bHeaderRedrawStopped = IsShown(GetHeader());
    if (m_bHeaderRedrawStopped)
        ::SendMessageW(GetHeader(), WM_SETREDRAW, FALSE, 0);
    return true;
}

void CSortListView::ResumeRedraw() {
    ::SendMessageW(m_hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hList, nullptr, TRUE);
    if (m_bHeaderRedrawStopped) {
        m_bHeaderRedrawStopped = false;
        ::SendMessageW(GetHeader(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(GetHeader(), nullptr, TRUE);
    }
}

// Each column widened to its widest cell, so every value can be read without
// widening one by hand; a column wide enough keeps its width, also one the
// user chose. A new list is shown from its first column.
void CSortListView::FitColumns(bool bNewColumns) {
    m_uFittedColumnSet = m_pList->ColumnSetVersion();
    {
        const CListFontDC dc(m_hList);
        const CTextWidthBound bound = WidthBoundOf(dc);
        const auto measure = [&dc](std::string_view text) {
            return dc.TextWidth(ShownCellText(text));
        };
        HIMAGELIST hImages = ListView_GetImageList(m_hList, LVSIL_SMALL);
        int nImageWidth = 0;
        int nImageHeight = 0;
        if (hImages != nullptr && ::ImageList_GetIconSize(hImages, &nImageWidth, &nImageHeight))
            nImageWidth += kImageGap;
        else
            nImageWidth = 0;
        for (int nColumn = 0; nColumn < m_pList->ColumnCount(); ++nColumn) {
            const CWidestText widest = WidestColumnText(*m_pList, nColumn, bound, measure);
            if (widest.nRow < 0)
                continue;
            const int nNeeded = widest.nWidth + kCellTextPadding + (nColumn == 0 ? nImageWidth : 0);
            if (nNeeded > ListView_GetColumnWidth(m_hList, nColumn))
                ListView_SetColumnWidth(m_hList, nColumn, nNeeded);
        }
    }
    if (!bNewColumns)
        return;
    // Columns of the last list were deleted, but the control keeps its scroll position.
    const int nScrolled = ::GetScrollPos(m_hList, SB_HORZ);
    if (nScrolled != 0)
        ListView_Scroll(m_hList, -nScrolled, 0);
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
