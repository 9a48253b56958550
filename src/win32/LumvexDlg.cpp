#include "win32/LumvexDlg.h"

#include "ResourceIds.h"
#include "app/MainDlgText.h"
#include "app/ModuleDir.h"
#include "app/ProductInfo.h"
#include "app/TreeMenus.h"
#include "cmn/oxl_CommandLine.h"
#include "cmn/oxl_Log.h"
#include "win32/AboutDlg.h"
#include "win32/WindowText.h"

#include <windowsx.h>

#include <vector>

namespace {

// The selector of a command of the tree's menus; 0 for no command of theirs.
int SelectorOfCommand(int nCommand) {
    for (int nKind = 0; nKind <= static_cast<int>(NodeKind::RichHeader); ++nKind)
        if (const TreeMenu* pMenu = FindTreeMenu(nKind))
            for (const TreeMenuItem& item : pMenu->m_items)
                if (item.m_nCommand == nCommand)
                    return item.m_nSelector;
    return 0;
}
// Long enough for any path Windows opens (\\?\ paths included).
constexpr int kArgBufferSize = 32768;
// The About command of a system menu, when one is appended.
constexpr UINT kSysCommandAbout = 0x0010;

bool GetCommandLineArg(int nIndex, std::string& strArg) {
    std::vector<char> vecBuffer(kArgBufferSize, '\0');
    if (GetCmdArg(nIndex, vecBuffer.data(), kArgBufferSize) != 0)
        return false;
    strArg = vecBuffer.data();
    return true;
}

HICON LoadMainIcon(int nSize) {
    return static_cast<HICON>(::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                           IMAGE_ICON, nSize, nSize, LR_DEFAULTCOLOR));
}
} // namespace

CLumvexDlg::CLumvexDlg()
    : CDialogBase(IDD_LUMVEX_DIALOG), m_hIcon(LoadMainIcon(::GetSystemMetrics(SM_CXICON))),
      m_hSmallIcon(LoadMainIcon(::GetSystemMetrics(SM_CXSMICON))) {}

CLumvexDlg::~CLumvexDlg() {
    // A modeless window ends while its members still exist.
    if (GetSafeHwnd() != nullptr)
        End(IDCANCEL);
    m_viewPe.Detach();
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    if (m_hSmallIcon != nullptr)
        ::DestroyIcon(m_hSmallIcon);
}

bool CLumvexDlg::OnInitDialog() {
    m_comboPath = GetDlgItem(IDC_COMBO_PATH);
    m_treePe.Attach(GetDlgItem(IDC_TREE_PE));
    m_viewPe.Attach(GetDlgItem(IDC_LIST_PE), m_listPe);
    m_viewPe.SetFindState(&m_listPe.m_findState);
    m_viewPe.SetMessageBoxHook(
        [this](const std::string& strText, const std::string&) { ShowMessageBox(strText, ""); });
    m_viewPe.SetPopupMenuHook([this](HMENU hPopup, POINT pt) { return RunPopupMenu(hPopup, pt); });

    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon));
    m_strStatus = WelcomeText();
    m_strTitle = BaseTitle();
    SetWindowTextUtf8(GetSafeHwnd(), m_strTitle);

    std::string strProgram;
    if (GetCommandLineArg(0, strProgram)) {
        m_strModuleDir = ModuleDirOf(strProgram);
        LogTrace("Root DIr : %s", m_strModuleDir.c_str());
        LoadPathHistory();
    }
    LoadCommandLineFile();
    m_listPe.InitControl();
    UpdateData(false);
    return true;
}

void CLumvexDlg::LoadCommandLineFile() {
    std::string strFile;
    if (!GetCommandLineArg(1, strFile))
        return;
    m_strPath = strFile;
    LogTrace("FilePath %s", strFile.c_str());
    UpdateData(false);
    LoadPeFile(m_strPath);
}

void CLumvexDlg::UpdateData(bool bSaveAndValidate) {
    HWND hStatus = GetDlgItem(IDC_EDIT_STATUS);
    if (bSaveAndValidate) {
        m_strPath = GetWindowTextUtf8(m_comboPath);
        m_strStatus = GetWindowTextUtf8(hStatus);
        return;
    }
    if (GetWindowTextUtf8(m_comboPath) != m_strPath)
        SetWindowTextUtf8(m_comboPath, m_strPath);
    SetWindowTextUtf8(hStatus, m_strStatus);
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
        SavePathHistory();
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
    case ID_VIEW_FIRST_THUNK:
        OnViewFirstThunk();
        return true;
    case ID_VIEW_ORIGINAL_FIRST_THUNK:
        OnViewOriginalFirstThunk();
        return true;
    case ID_VIEW_EXPORT_ITEMS:
    case ID_VIEW_RELOCATION_ITEMS:
        OnViewItems();
        return true;
    // The further directories' menus: each item's selector from the core's table.
    case ID_VIEW_DELAY_NAME_TABLE:
    case ID_VIEW_DELAY_ADDRESS_TABLE:
    case ID_VIEW_TLS_CALLBACKS:
    case ID_VIEW_SAFE_SEH_HANDLERS:
    case ID_VIEW_GUARD_CF_FUNCTIONS:
        ShowSelectedDetail(SelectorOfCommand(nId));
        return true;
    case ID_SHOW_RESOURCE_PICTURE:
        OnShowResourcePicture();
        return true;
    case IDCANCEL:
        // Escape ends the dialog without writing the settings file.
        End(IDCANCEL);
        return true;
    case IDOK:
        // No default button: Enter does nothing.
        return true;
    default:
        return false;
    }
}

bool CLumvexDlg::OnNotify(const NMHDR& hdr, LRESULT& lResult) {
    if (hdr.hwndFrom == m_treePe.GetSafeHwnd()) {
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
    HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
    ::SendMessageW(GetSafeHwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    RECT rc;
    ::GetClientRect(GetSafeHwnd(), &rc);
    const int nX = (rc.right - rc.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int nY = (rc.bottom - rc.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(hDC, nX, nY, m_hIcon);
    ::EndPaint(GetSafeHwnd(), &ps);
}

void CLumvexDlg::OnAbout() {
    RunAboutBox();
}

void CLumvexDlg::RunAboutBox() {
    CAboutDlg dlg;
    dlg.DoModal(GetSafeHwnd());
}

void CLumvexDlg::ShowMessageBox(const std::string& strText, const std::string& strCaption) {
    ShowOkBox(GetSafeHwnd(), strText, strCaption.empty() ? product::kName : strCaption);
}

int CLumvexDlg::RunPopupMenu(HMENU hPopup, POINT ptScreen) {
    return static_cast<int>(::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                             ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
}
