/*
 * Fills two list controls from the system's process and module enumerations and turns a click or
 * menu command on a row into a TaskResult. The rows' own texts serve as the data: a click reads
 * the process id back from its cell, and the analyse commands read name, path, base and size the
 * same way. A right click stores the list and row that the commands use later, so it has to come
 * first. The process id in the result also decides whose modules are shown.
 */
#include "taskmgr/TaskManager.h"

#include "cmn/memory/process/oxl_Process.h"
#include "cmn/oxl_NumberText.h"
#include "cmn/oxl_WholeNumber.h"
#include "taskmgr/TaskRows.h"

namespace {
// The process id of a row's text; 0 for an empty text or one that is no id.
std::uint32_t ProcessIdOfText(std::string_view strText) {
    std::uint32_t dwProcessId = 0;
    // Zero is returned explicitly on failure, whatever the parser left in the variable;
    // FillModuleList takes it as no process.
    return ParseWholeNumber(strText, 10, dwProcessId) ? dwProcessId : 0;
}
} // namespace

CTaskManager::CTaskManager(CFileIconList* pProcessIcons, CFileIconList* pModuleIcons)
    : m_pProcessIcons(pProcessIcons), m_pModuleIcons(pModuleIcons) {}

void CTaskManager::OnInitDialog() {
    InitLists();
    // The menu list starts as the process list, so a first opening leaves the module list empty.
    if (m_nMenuList == kProcessMenuList)
        m_nProcessCount = FillProcessList();
    else if (m_nMenuList == kModuleMenuList)
        m_nModuleCount = FillModuleList();
}

void CTaskManager::InitLists() {
    m_lstProcess.ResetList();
    m_lstModule.ResetList();
    m_lstProcess.SetColumnSpec(kProcessColumnSpec);
    m_lstModule.SetColumnSpec(kModuleColumnSpec);
}

int CTaskManager::FillProcessList() {
    ProcEntryList processes;
    m_nProcessListResult = GetProcEntryList(processes);
    // Rows and icons go together, even after a failed enumeration: a row's image index points into
    // the icon list, which is rebuilt from its start.
    m_lstProcess.DeleteAllRows();
    if (m_pProcessIcons != nullptr)
        m_pProcessIcons->RemoveAllIcons();
    if (m_nProcessListResult != 0)
        return 0;
    for (const ProcessEntry& process : processes) {
        // Every row starts without a module: a process may be gone by now.
        ModuleEntry mainModule;
        // The module is searched by the executable's name; a failed search costs the row its base,
        // size and path, not its place in the list.
        const bool bFound =
            process.m_dwProcessId != 0 &&
            FindProcessModule(process.m_dwProcessId, process.m_strExeFile.c_str(), mainModule) == 0;
        const ModuleEntry* pMainModule = bFound ? &mainModule : nullptr;
        const int nImage = AddFileIcon(bFound ? mainModule.m_strExePath : "", m_pProcessIcons);
        m_lstProcess.AddRowWithImage(nImage, ProcessRowTexts(process, pMainModule));
    }
    return static_cast<int>(processes.size());
}

int CTaskManager::FillModuleList() {
    m_lstModule.DeleteAllRows();
    if (m_pModuleIcons != nullptr)
        m_pModuleIcons->RemoveAllIcons();
    // Set before the early return, so that without a process the code of an earlier fill is not
    // reported again.
    m_nModuleListResult = kProcessListFailed;
    if (m_result.m_dwProcessId == 0)
        return 0;
    ModEntryList modules;
    m_nModuleListResult = GetModEntryList(m_result.m_dwProcessId, modules);
    if (m_nModuleListResult != 0)
        return 0;
    for (const ModuleEntry& module : modules)
        m_lstModule.AddRowWithImage(AddFileIcon(module.m_strExePath, m_pModuleIcons),
                                    ModuleRowTexts(module));
    return static_cast<int>(modules.size());
}

int CTaskManager::AddFileIcon(const std::string& strPath, CFileIconList* pIcons) {
    return pIcons != nullptr ? pIcons->AddFileIcon(strPath) : kNoRowImage;
}

void CTaskManager::OnProcessClick(int nRow) {
    // The id comes from the row's cell, not from the enumeration's order, because sorting moves
    // rows.
    ShowModulesOf(ProcessIdOfText(m_lstProcess.CellText(nRow, kProcessIdColumn)));
}

void CTaskManager::ShowModulesOf(std::uint32_t dwProcessId) {
    m_result.m_dwProcessId = dwProcessId;
    m_nModuleCount = FillModuleList();
}

void CTaskManager::OnProcessRClick(int nRow) {
    // The click runs first so that the result's process id belongs to the row the analyse commands
    // will read.
    OnProcessClick(nRow);
    m_nMenuList = kProcessMenuList;
    m_nMenuItem = nRow;
}

void CTaskManager::OnModuleRClick(int nRow) {
    m_nMenuList = kModuleMenuList;
    m_nMenuItem = nRow;
}

void CTaskManager::OnRefresh() {
    if (m_nMenuList == kProcessMenuList)
        m_nProcessCount = FillProcessList();
    else if (m_nMenuList == kModuleMenuList)
        m_nModuleCount = FillModuleList();
}

const CSortListCtrl& CTaskManager::MenuListCtrl() const {
    return m_nMenuList == kModuleMenuList ? m_lstModule : m_lstProcess;
}

void CTaskManager::OnAnalyzeFile() {
    m_result.m_nAnalyzeMode = AnalyzeMode::PhysicalFile;
    const bool bModules = m_nMenuList == kModuleMenuList;
    const CSortListCtrl& list = MenuListCtrl();
    // Column 0 is the name in both lists; the others differ, the path being column 4 of a process
    // row and 3 of a module row.
    m_result.m_strModuleName = list.CellText(m_nMenuItem, 0);
    m_result.m_strFilePath =
        list.CellText(m_nMenuItem, bModules ? kModulePathColumn : kProcessPathColumn);
}

void CTaskManager::OnAnalyzeMemory() {
    m_result.m_nAnalyzeMode = AnalyzeMode::MemoryImage;
    const bool bModules = m_nMenuList == kModuleMenuList;
    const CSortListCtrl& list = MenuListCtrl();
    m_result.m_strModuleName = list.CellText(m_nMenuItem, 0);
    const std::string strBase(
        list.CellText(m_nMenuItem, bModules ? kModuleBaseColumn : kProcessBaseColumn));
    const std::string strSize(
        list.CellText(m_nMenuItem, bModules ? kModuleSizeColumn : kProcessSizeColumn));
    // The base goes into 64 bits and the size into 32, both parsed from the hexadecimal text shown
    // in the row.
    m_result.m_qwImageBase = HexTextToNumber64(strBase.c_str());
    m_result.m_dwImageSize = HexTextToNumber(strSize.c_str());
}
