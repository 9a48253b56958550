/*
 * Runs a dialog over one task object, m_task, whose process and module lists are shown in two list
 * views. Clicks and commands go to m_task inside a CListBulkChange scope wherever they may alter a
 * list, and the counts are rewritten once that scope has closed. Popup choices and WM_COMMAND ids
 * meet in OnMenuCommand, where the two analyze commands also end the dialog with IDOK, the sign
 * for a caller to read Result().
 */
#include "win32/TaskDlg.h"

#include "ResourceIds.h"
#include "taskmgr/TaskMenu.h"
#include "views/PeListCtrl.h"

namespace {
constexpr DWORD kListExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
} // namespace

// m_task keeps company with the two image lists by address, so they must stay declared before it
// in the class: members are built in that order and destroyed in reverse.
CTaskDlg::CTaskDlg() : CDialogBase(IDD_TASK_DIALOG), m_task(&m_imlProcess, &m_imlModule) {}

// The body runs before any member is destroyed, so End and both Detach calls still find m_task and
// its lists alive.
CTaskDlg::~CTaskDlg() {
    if (GetSafeHwnd() != nullptr)
        End(IDCANCEL);
    m_viewProcess.Detach();
    m_viewModule.Detach();
}

bool CTaskDlg::OnInitDialog() {
    HWND hProcess = GetDlgItem(IDC_LIST_PROCESS);
    HWND hModule = GetDlgItem(IDC_LIST_MODULE);
    // Image lists and views are attached before m_task.OnInitDialog runs, so what it puts in the
    // lists meets views already bound.
    m_imlProcess.Attach(hProcess);
    m_imlModule.Attach(hModule);
    m_viewProcess.Attach(hProcess, m_task.ProcessList());
    m_viewModule.Attach(hModule, m_task.ModuleList());
    ListView_SetExtendedListViewStyle(hProcess, kListExStyle);
    ListView_SetExtendedListViewStyle(hModule, kListExStyle);
    {
        CListBulkChange bulkProcess(m_viewProcess);
        CListBulkChange bulkModule(m_viewModule);
        m_task.OnInitDialog();
    }
    ShowCounts();
    return true;
}

void CTaskDlg::ShowCounts() {
    ::SetDlgItemInt(GetSafeHwnd(), IDC_EDIT_PROCESS_COUNT, static_cast<UINT>(m_task.ProcessCount()),
                    TRUE);
    ::SetDlgItemInt(GetSafeHwnd(), IDC_EDIT_MODULE_COUNT, static_cast<UINT>(m_task.ModuleCount()),
                    TRUE);
}

bool CTaskDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    switch (nMsg) {
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), lResult);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            // Enter ends with OK and the result as it stands; Escape cancels.
            End(LOWORD(wParam));
            return true;
        default:
            // The id alone decides; the notification code in the high word is not looked at.
            OnMenuCommand(LOWORD(wParam));
            return true;
        }
    case WM_CLOSE:
        End(IDCANCEL);
        return true;
    default:
        return false;
    }
}

bool CTaskDlg::OnNotify(const NMHDR& hdr, LRESULT& lResult) {
    // Only the NM_CLICK and NM_RCLICK branches read through this reference, as a list view sends
    // an NMITEMACTIVATE with those codes. Its iItem is -1 when no row was hit, and that is passed
    // on.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(hdr);
    POINT ptScreen{};
    if (hdr.code == NM_RCLICK)
        ::GetCursorPos(&ptScreen);
    if (hdr.idFrom == IDC_LIST_PROCESS && hdr.code == NM_CLICK) {
        OnProcessClick(activate.iItem);
    } else if (hdr.idFrom == IDC_LIST_PROCESS && hdr.code == NM_RCLICK) {
        OnProcessRClick(activate.iItem, ptScreen);
    } else if (hdr.idFrom == IDC_LIST_MODULE && hdr.code == NM_RCLICK) {
        OnModuleRClick(activate.iItem, ptScreen);
    } else {
        return m_viewProcess.OnNotify(hdr, lResult) || m_viewModule.OnNotify(hdr, lResult);
    }
    lResult = 0;
    return true;
}

void CTaskDlg::OnProcessClick(int nRow) {
    {
        CListBulkChange bulk(m_viewModule);
        m_task.OnProcessClick(nRow);
    }
    ShowCounts();
}

void CTaskDlg::OnProcessRClick(int nRow, POINT ptScreen) {
    {
        CListBulkChange bulk(m_viewModule);
        m_task.OnProcessRClick(nRow);
    }
    // Written before the menu opens, because ShowListMenu returns only after the menu has closed.
    ShowCounts();
    ShowListMenu(ptScreen);
}

void CTaskDlg::OnModuleRClick(int nRow, POINT ptScreen) {
    m_task.OnModuleRClick(nRow);
    ShowListMenu(ptScreen);
}

void CTaskDlg::ShowListMenu(POINT ptScreen) {
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(kTaskMenuId));
    if (hMenu == nullptr)
        return;
    const int nCommand = RunPopupMenu(::GetSubMenu(hMenu, 0), ptScreen);
    ::DestroyMenu(hMenu);
    OnMenuCommand(nCommand);
}

void CTaskDlg::OnMenuCommand(int nCommand) {
    switch (nCommand) {
    case kCmdRefresh:
        OnRefresh();
        break;
    case kCmdAnalyzeFile:
        // Must run before End, so that the choice is in place when DoModal returns IDOK.
        m_task.OnAnalyzeFile();
        End(IDOK);
        break;
    case kCmdAnalyzeMemory:
        m_task.OnAnalyzeMemory();
        End(IDOK);
        break;
    default:
        break;
    }
}

void CTaskDlg::OnRefresh() {
    {
        CListBulkChange bulkProcess(m_viewProcess);
        CListBulkChange bulkModule(m_viewModule);
        m_task.OnRefresh();
    }
    ShowCounts();
}

int CTaskDlg::RunPopupMenu(HMENU hPopup, POINT ptScreen) {
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, so a choice
    // is handled once.
    return static_cast<int>(::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RETURNCMD, ptScreen.x,
                                             ptScreen.y, 0, GetSafeHwnd(), nullptr));
}
