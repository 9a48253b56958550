// The task manager button: the dialog's choice is loaded as a file or copied
// out of its process's memory, and the copy reported like a load.

#include "win32/LumvexDlg.h"

#include "app/LoadFlow.h"
#include "win32/TaskDlg.h"

std::optional<TaskResult> CLumvexDlg::RunTaskDlg() {
    CTaskDlg dlg;
    if (dlg.DoModal(GetSafeHwnd()) != IDOK)
        return std::nullopt;
    return dlg.Result();
}

void CLumvexDlg::OnTaskManager() {
    const std::optional<TaskResult> result = RunTaskDlg();
    if (!result)
        return;
    if (result->m_nAnalyzeMode == AnalyzeMode::PhysicalFile) {
        m_strPath = result->m_strFilePath;
        LoadPeFile(m_strPath);
    } else {
        AnalyzeProcessMemory(result->m_dwProcessId, result->m_qwImageBase, result->m_dwImageSize,
                             result->m_strModuleName);
    }
    UpdateData(false);
}

void CLumvexDlg::AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                                      std::uint32_t dwImageSize, const std::string& strModuleName) {
    CImageSource source;
    source.eKind = ImageSourceKind::ProcessMemory;
    source.dwProcessId = dwProcessId;
    source.qwBase = qwImageBase;
    source.dwSize = dwImageSize;
    source.strModuleName = strModuleName;
    ShowLoadReport(RunLoadFlow(source));
    UpdateData(false);
}
