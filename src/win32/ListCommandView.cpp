/*
 * Turns mouse, keyboard and find dialog events of the list into commands, and carries those out on
 * the selection, the clipboard and the find state. Keys and menu choices go through
 * RunListKeyCommand and RunListCommand, which get this object as the target for the On... methods.
 * The find dialog is modeless: OnFind opens it, and its requests come back later as a registered
 * message through OnListMessage to OnFindReplace. The find state belongs to someone else and may
 * be null, in which case finding, copying a cell and the context menu do nothing.
 */
#include "win32/ListCommandView.h"

#include "ResourceIds.h"
#include "cmn/platform/WideText_win32.h"
#include "listctrl/FindDlgPlacement.h"
#include "listctrl/ListCommandTexts.h"
#include "listctrl/ListCommands.h"
#include "listctrl/ListCopy.h"
#include "listctrl/ListFind.h"
#include "win32/Clipboard.h"
#include "win32/DialogBase.h"

CListCommandView::CListCommandView() = default;

// An open find dialog still uses m_findReplace and m_szFindWhat, so it has to go before those
// members do.
CListCommandView::~CListCommandView() {
    if (m_hFindDlg != nullptr && ::IsWindow(m_hFindDlg))
        ::DestroyWindow(m_hFindDlg);
}

UINT CListCommandView::FindReplaceMessage() {
    static const UINT nMessage = ::RegisterWindowMessageW(FINDMSGSTRINGW);
    return nMessage;
}

// Returns true for a notification dealt with here, which then does not reach OnNotify; one from
// another window is refused at once.
bool CListCommandView::OnCommandNotify(const NMHDR& hdr, LRESULT& lResult) {
    if (List() == nullptr || hdr.hwndFrom != GetSafeHwnd())
        return false;
    if (hdr.code == NM_RCLICK) {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(hdr);
        POINT ptScreen{};
        ::GetCursorPos(&ptScreen);
        OnListRClick(activate.iItem, activate.iSubItem, ptScreen);
        lResult = 0;
        return true;
    }
    if (hdr.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(hdr);
        // Only a row that gains the focus counts. The same notification also comes for rows that
        // lose it or change their selection.
        if (m_pFindState != nullptr && (change.uNewState & LVIS_FOCUSED) != 0 &&
            change.iItem >= 0) {
            m_pFindState->OnRowFocused(change.iItem);
        }
        lResult = 0;
        return true;
    }
    return OnNotify(hdr, lResult);
}

void CListCommandView::OnListRClick(int nRow, int nColumn, POINT ptScreen) {
    // Without a selection mark the list has never had a row to act from.
    if (m_pFindState == nullptr || ListView_GetSelectionMark(GetSafeHwnd()) == -1)
        return;
    // The state learns of the clicked cell before the menu runs, because OnCopyCell takes its row
    // and column from that state.
    m_pFindState->OnRightClick(nRow, nColumn);
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(IDR_MENU_LIST));
    if (hMenu == nullptr)
        return;
    // The popup is part of hMenu and is destroyed with it, so only hMenu is freed, after the
    // choice has been made.
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    int nCommand = 0;
    if (m_popupMenu)
        nCommand = m_popupMenu(hPopup, ptScreen);
    else
        nCommand =
            static_cast<int>(::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RETURNCMD, ptScreen.x,
                                              ptScreen.y, 0, GetSafeHwnd(), nullptr));
    ::DestroyMenu(hMenu);
    RunCommand(nCommand);
}

bool CListCommandView::OnListKeyDown(int nKey, bool bCtrlDown) {
    return RunListKeyCommand(nKey, bCtrlDown, *this);
}

void CListCommandView::RunCommand(int nCommand) {
    RunListCommand(nCommand, *this);
}

void CListCommandView::OnSelectAll() {
    SelectAll();
}

void CListCommandView::OnCopyRows() {
    const CSortListCtrl& list = *List();
    CopyTextToClipboard(GetSafeHwnd(),
                        CopyRowsText(list.Rows(), list.ColumnCount(), SelectedRows()));
}

void CListCommandView::OnCopyCell() {
    if (m_pFindState == nullptr)
        return;
    CopyTextToClipboard(GetSafeHwnd(), CopyCellText(List()->Rows(), m_pFindState->m_nCurItem,
                                                    m_pFindState->m_nCurSubItem));
}

void CListCommandView::OnFind() {
    // One find dialog at a time: a second would share the same request structure and text buffer.
    if (m_pFindState == nullptr || m_hFindDlg != nullptr)
        return;
    m_szFindWhat.fill(L'\0');
    // The last search text is offered again; a longer one is cut to 255 characters and a zero by
    // the copy below.
    const std::wstring strText = WideFromUtf8(m_pFindState->m_strFindText);
    ::lstrcpynW(m_szFindWhat.data(), strText.c_str(), static_cast<int>(m_szFindWhat.size()));
    m_findReplace = FINDREPLACEW{};
    m_findReplace.lStructSize = sizeof(m_findReplace);
    m_findReplace.hwndOwner = GetSafeHwnd();
    m_findReplace.lpstrFindWhat = m_szFindWhat.data();
    // This length is in bytes, not characters: 256 wide characters of 2 bytes make 512.
    m_findReplace.wFindWhatLen = static_cast<WORD>(m_szFindWhat.size() * sizeof(wchar_t));
    m_findReplace.Flags = (m_pFindState->m_bSearchDown ? FR_DOWN : 0u) |
                          (m_pFindState->m_bWholeWord ? FR_WHOLEWORD : 0u) |
                          (m_pFindState->m_bMatchCase ? FR_MATCHCASE : 0u);
    m_hFindDlg = ::FindTextW(&m_findReplace);
    if (m_hFindDlg == nullptr)
        return;
    // Moved to its place before it is shown, so that it does not jump.
    PlaceFindDlg(std::nullopt);
    ::ShowWindow(m_hFindDlg, SW_SHOW);
}

void CListCommandView::OnFindReplace(const FINDREPLACEW& request) {
    // The dialog is closing by itself, so the handle is only forgotten, which lets OnFind open a
    // new one.
    if ((request.Flags & FR_DIALOGTERM) != 0) {
        m_hFindDlg = nullptr;
        return;
    }
    if (m_pFindState == nullptr || (request.Flags & FR_FINDNEXT) == 0)
        return;
    // The text and options go into the state first, since FindNext searches by the state alone.
    m_pFindState->OnFindRequest(Utf8FromWide(request.lpstrFindWhat), (request.Flags & FR_DOWN) != 0,
                                (request.Flags & FR_MATCHCASE) != 0,
                                (request.Flags & FR_WHOLEWORD) != 0);
    if (!FindNext() && m_messageBox)
        m_messageBox(FormatFindNotFound(m_pFindState->m_strFindText), "");
}

bool CListCommandView::FindNext() {
    const CSortListCtrl& list = *List();
    // The leading colons pick the free function; without them the name would mean this method.
    const std::optional<ListCell> cell = ::FindNext(*m_pFindState, list.Rows(), list.ColumnCount());
    if (!cell)
        return false;
    // Clears the old selection so that the found row is the only one selected.
    ClearSelection();
    SelectRow(cell->m_nRow, true);
    ListView_EnsureVisible(GetSafeHwnd(), cell->m_nRow, TRUE);
    // Comes after the scrolling, which decides where the row is on the screen.
    KeepFoundRowInSight(cell->m_nRow);
    return true;
}

namespace {
// Changes right and bottom edges into width and height: 10, 20, 110, 70 becomes 10, 20, 100, 50.
PlaceRect ToPlaceRect(const RECT& rc) {
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

// The list's rows in screen coordinates: its client area below the header.
RECT RowsScreenRect(HWND hList) {
    RECT rc{};
    ::GetClientRect(hList, &rc);
    RECT rcHeader{};
    if (HWND hHeader = ListView_GetHeader(hList);
        hHeader != nullptr && ::IsWindowVisible(hHeader)) {
        ::GetWindowRect(hHeader, &rcHeader);
        // The header covers the top of the client area, so its height is taken off while rc is
        // still in client coordinates.
        rc.top += rcHeader.bottom - rcHeader.top;
    }
    ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT RowScreenRect(HWND hList, int nRow) {
    RECT rc{};
    // LVM_GETITEMRECT reads from left which part of the item is wanted, and then overwrites the
    // structure with the rectangle.
    rc.left = LVIR_BOUNDS;
    ::SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nRow),
                   reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
} // namespace

// Works with the top-level window and the work area of the monitor nearest to it, all in screen
// coordinates. Only the position changes; size, stacking order and activation stay as they are.
void CListCommandView::PlaceFindDlg(const std::optional<RECT>& rcFoundRow) {
    HWND hWindow = ::GetAncestor(GetSafeHwnd(), GA_ROOT);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWindow, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT rcWindow{};
    ::GetWindowRect(hWindow, &rcWindow);
    RECT rcDlg{};
    ::GetWindowRect(m_hFindDlg, &rcDlg);
    const std::optional<PlaceRect> rcFound =
        rcFoundRow ? std::optional<PlaceRect>(ToPlaceRect(*rcFoundRow)) : std::nullopt;
    const PlaceRect rcPlace =
        PlaceFindDialog(ToPlaceRect(monitor.rcWork), ToPlaceRect(rcWindow),
                        ToPlaceRect(RowsScreenRect(GetSafeHwnd())), rcDlg.right - rcDlg.left,
                        rcDlg.bottom - rcDlg.top, rcFound);
    ::SetWindowPos(m_hFindDlg, nullptr, rcPlace.m_nLeft, rcPlace.m_nTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the dialog stays unless it hides the row just found.
void CListCommandView::KeepFoundRowInSight(int nRow) {
    if (m_hFindDlg == nullptr || !::IsWindowVisible(m_hFindDlg))
        return;
    const RECT rcRow = RowScreenRect(GetSafeHwnd(), nRow);
    RECT rcDlg{};
    ::GetWindowRect(m_hFindDlg, &rcDlg);
    RECT rcOverlap{};
    // An empty intersection leaves the dialog where the user has it.
    if (::IntersectRect(&rcOverlap, &rcDlg, &rcRow))
        PlaceFindDlg(rcRow);
}

bool CListCommandView::OnListMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    if (nMsg == WM_KEYDOWN) {
        // The high bit of the key state says that the key is down; the low bit is only its toggle
        // state.
        const bool bCtrlDown = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (OnListKeyDown(static_cast<int>(wParam), bCtrlDown)) {
            lResult = 0;
            return true;
        }
        return false;
    }
    // The number is registered at run time, so it cannot be a case label and is compared here.
    if (nMsg == FindReplaceMessage()) {
        OnFindReplace(*reinterpret_cast<const FINDREPLACEW*>(lParam));
        lResult = 0;
        return true;
    }
    return false;
}
