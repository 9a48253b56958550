// The task manager button's dialog; the presenter loads or copies its choice.

#include "qt/main/LumvexDlg.h"

#include "qt/taskmgr/TaskDlg.h"

std::unique_ptr<CTaskDlg> CLumvexDlg::CreateTaskDlg() {
    return std::make_unique<CTaskDlg>(this);
}

std::optional<TaskResult> CLumvexDlg::RunTaskDlg() {
    std::unique_ptr<CTaskDlg> pDlg = CreateTaskDlg();
    if (pDlg->exec() != QDialog::Accepted)
        return std::nullopt;
    return pDlg->Result();
}

void CLumvexDlg::AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                                      std::uint32_t dwImageSize, const QString& strModuleName) {
    m_presenter.AnalyzeProcessMemory(dwProcessId, qwImageBase, dwImageSize,
                                     strModuleName.toStdString());
}
