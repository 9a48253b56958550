// The task manager button's dialog; the presenter loads or copies its choice.

#include "win32/LumvexDlg.h"

#include "win32/TaskDlg.h"

std::optional<TaskResult> CLumvexDlg::RunTaskDlg() {
    CTaskDlg dlg;
    if (dlg.DoModal(GetSafeHwnd()) != IDOK)
        return std::nullopt;
    return dlg.Result();
}
