// The task manager button: the dialog's choice is loaded as a file or copied
// out of its process's memory, and the copy reported like a load.

#include "ui/LumvexDlg.h"

#include "app/LoadFlow.h"
#include "taskmgr/widget/TaskDlg.h"
#include "ui/PathQString.h"

std::unique_ptr<CTaskDlg> CLumvexDlg::CreateTaskDlg() {
    return std::make_unique<CTaskDlg>(this);
}

void CLumvexDlg::OnTaskManager() {
    std::unique_ptr<CTaskDlg> pDlg = CreateTaskDlg();
    if (pDlg->exec() != QDialog::Accepted)
        return;
    const TaskResult& result = pDlg->Result();
    if (result.m_nAnalyzeMode == AnalyzeMode::PhysicalFile) {
        m_strPath = PathToQString(result.m_strFilePath);
        LoadPeFile(m_strPath);
    } else {
        AnalyzeProcessMemory(result.m_dwProcessId, result.m_qwImageBase, result.m_dwImageSize,
                             QString::fromStdString(result.m_strModuleName));
    }
    UpdateData(false);
}

void CLumvexDlg::AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                                      std::uint32_t dwImageSize, const QString& strModuleName) {
    CImageSource source;
    source.eKind = ImageSourceKind::ProcessMemory;
    source.dwProcessId = dwProcessId;
    source.qwBase = qwImageBase;
    source.dwSize = dwImageSize;
    source.strModuleName = strModuleName.toStdString();
    ShowLoadReport(RunLoadFlow(source));
    UpdateData(false);
}
