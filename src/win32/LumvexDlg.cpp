#include "win32/LumvexDlg.h"

#include "ResourceIds.h"
#include "app/ProductInfo.h"
#include "cmn/oxl_CommandLine.h"
#include "win32/AboutDlg.h"
#include "win32/WindowText.h"

#include <windowsx.h>

#include <vector>

namespace {

// Long enough for any path Windows opens (\\?\ paths included).
constexpr int kArgBufferSize = 32768;
// The About command of a system menu, when one is appended.
constexpr UINT kSysCommandAbout = 0x0010;

std::optional<std::string> GetCommandLineArg(int nIndex) {
    std::vector<char> vecBuffer(kArgBufferSize, '\0');
    if (GetCmdArg(nIndex, vecBuffer.data(), kArgBufferSize) != 0)
        return std::nullopt;
    return std::string(vecBuffer.data());
}

// Loaded without LR_SHARED, so the icon belongs to the caller; the destructor destroys both.
HICON LoadMainIcon(int nSize) {
    return static_cast<HICON>(::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                           IMAGE_ICON, nSize, nSize, LR_DEFAULTCOLOR));
}
} // namespace

CLumvexDlg::CLumvexDlg()
    : CDialogBase(IDD_LUMVEX_DIALOG), m_hIcon(LoadMainIcon(::GetSystemMetrics(SM_CXICON))),
      m_hSmallIcon(LoadMainIcon(::GetSystemMetrics(SM_CXSMICON))), m_presenter(*this) {}

CLumvexDlg::~CLumvexDlg() {
    // A modeless window ends while its members still exist.
    if (GetSafeHwnd() != nullptr)
        End(IDCANCEL);
    m_viewPe.Detach();
    // The icons go after the window, which was handed them through WM_SETICON.
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    if (m_hSmallIcon != nullptr)
        ::DestroyIcon(m_hSmallIcon);
}

bool CLumvexDlg::OnInitDialog() {
    m_comboPath = GetDlgItem(IDC_COMBO_PATH);
    m_treePe.Attach(GetDlgItem(IDC_TREE_PE));
    m_viewPe.Attach(GetDlgItem(IDC_LIST_PE), FieldList());
    m_viewPe.SetFindState(&FieldList().m_findState);
    m_viewPe.SetMessageBoxHook(
        [this](const std::string& strText, const std::string&) { ShowMessageBox(strText, ""); });
    m_viewPe.SetPopupMenuHook([this](HMENU hPopup, POINT pt) { return RunPopupMenu(hPopup, pt); });

    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    m_presenter.OnInitDialog(GetCommandLineArg(0), GetCommandLineArg(1));
    return true;
}

void CLumvexDlg::SetTitle(const std::string& strTitle) {
    SetWindowTextUtf8(GetSafeHwnd(), strTitle);
}

void CLumvexDlg::SetStatusText(const std::string& strStatus) {
    SetWindowTextUtf8(GetDlgItem(IDC_EDIT_STATUS), strStatus);
}

void CLumvexDlg::SetPathText(const std::string& strPath) {
    if (GetWindowTextUtf8(m_comboPath) != strPath)
        SetWindowTextUtf8(m_comboPath, strPath);
}

std::string CLumvexDlg::GetPathText() const {
    return GetWindowTextUtf8(m_comboPath);
}

namespace {
// Shift+F10 (a system key: F10 alone opens the menu bar) or the Menu key.
bool IsContextMenuKey(const MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_APPS)
        return true;
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_F10 &&
           (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}
} // namespace

bool CLumvexDlg::PreTranslateMessage(MSG& msg) {
    HWND hWnd = GetSafeHwnd();
    if (hWnd == nullptr)
        return false;
    const bool bOurs = msg.hwnd == hWnd || ::IsChild(hWnd, msg.hwnd);
    if (bOurs && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
        return true;
    // The tree view itself opens no menu for these keys.
    if (msg.hwnd == m_treePe.GetSafeHwnd() && IsContextMenuKey(msg)) {
        OnTreeMenuKey();
        return true;
    }
    HWND hFindDlg = m_viewPe.FindDialog();
    if (hFindDlg != nullptr && ::IsDialogMessageW(hFindDlg, &msg))
        return true;
    return ::IsDialogMessageW(hWnd, &msg) != FALSE;
}

bool CLumvexDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    switch (nMsg) {
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam));
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lResult);
    case WM_CONTEXTMENU:
        // A tree that turns the keys into this message itself (a right click
        // is handled as NM_RCLICK, so this one came from the keyboard).
        if (reinterpret_cast<HWND>(wParam) != m_treePe.GetSafeHwnd())
            return false;
        OnTreeMenuKey();
        return true;
    case WM_DRAWITEM:
        // Some list views let their header ask the dialog to draw.
        return m_viewPe.OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CLOSE:
        m_presenter.OnClose();
        End(IDCANCEL);
        return true;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != kSysCommandAbout)
            return false;
        OnAbout();
        return true;
    case WM_PAINT:
        if (!::IsIconic(GetSafeHwnd()))
            return false;
        OnPaintMinimized();
        return true;
    case WM_QUERYDRAGICON:
        lResult = reinterpret_cast<LRESULT>(m_hIcon);
        return true;
    default:
        return false;
    }
}

bool CLumvexDlg::OnCommand(int nId) {
    switch (nId) {
    case IDC_BTN_OPEN:
        OnOpen();
        return true;
    case IDC_BTN_ANALYZE:
        OnAnalyze();
        return true;
    case IDC_BTN_ABOUT:
        OnAbout();
        return true;
    case IDC_BTN_TASKMGR:
        OnTaskManager();
        return true;
    case IDCANCEL:
        // Escape ends the dialog without writing the settings file.
        End(IDCANCEL);
        return true;
    case IDOK:
        // No default button: Enter does nothing.
        return true;
    default:
        // Every command of the tree's menus, by the core's table.
        return m_presenter.OnMenuCommand(nId);
    }
}

bool CLumvexDlg::OnNotify(const NMHDR& hdr, LRESULT& lResult) {
    if (hdr.hwndFrom == m_treePe.GetSafeHwnd()) {
        // Both forms carry the item and the action at the same places.
        if (hdr.code == TVN_ITEMEXPANDINGW || hdr.code == TVN_ITEMEXPANDINGA) {
            lResult = m_treePe.OnItemExpanding(reinterpret_cast<const NMTREEVIEWW&>(hdr));
            return true;
        }
        const DWORD dwPos = ::GetMessagePos();
        const POINT ptScreen{GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos)};
        if (hdr.code == NM_CLICK)
            OnTreeClickAt(ptScreen);
        else if (hdr.code == NM_RCLICK)
            OnTreeRClickAt(ptScreen);
        else
            return false;
        // Handled, so the tree does not also run its default right-click.
        lResult = hdr.code == NM_RCLICK ? 1 : 0;
        return true;
    }
    return m_viewPe.OnCommandNotify(hdr, lResult);
}

void CLumvexDlg::OnPaintMinimized() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint must both run: they validate the window, and without that WM_PAINT
    // would keep coming.
    HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
    ::SendMessageW(GetSafeHwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    RECT rc;
    ::GetClientRect(GetSafeHwnd(), &rc);
    // Centres the icon, and the + 1 rounds an odd remainder up: a width of 35 and an icon of 32
    // give (3 + 1) / 2 = 2.
    const int nX = (rc.right - rc.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int nY = (rc.bottom - rc.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(hDC, nX, nY, m_hIcon);
    ::EndPaint(GetSafeHwnd(), &ps);
}

void CLumvexDlg::RunAboutBox() {
    // DoModal returns only once the box is closed, so the object can live on the stack.
    CAboutDlg dlg;
    dlg.DoModal(GetSafeHwnd());
}

void CLumvexDlg::ShowMessageBox(const std::string& strText, const std::string& strCaption) {
    ShowOkBox(GetSafeHwnd(), strText, strCaption.empty() ? product::kName : strCaption);
}

// Returns the chosen command instead of sending it, and 0 when the menu is dismissed; acting on it
// is left to the caller. The menu's owner is this dialog, not the control that was clicked.
int CLumvexDlg::RunPopupMenu(HMENU hPopup, POINT ptScreen) {
    return static_cast<int>(::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                             ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
}
