#pragma once
// The task manager without its window: the process list and the module list
// of one process, their counts, the list the last context menu was opened on
// and the user's choice. The dialog passes clicks and commands in by row.

#include "listctrl/SortListCtrl.h"
#include "taskmgr/FileIconList.h"

#include <cstdint>
#include <string>

enum class AnalyzeMode : std::int32_t { MemoryImage = 0, PhysicalFile = 1 };

// The lists a context menu can be opened on.
inline constexpr int kProcessMenuList = 1;
inline constexpr int kModuleMenuList = 2;

// What the main window does after OK.
struct TaskResult {
    // The process last clicked in the process list.
    std::uint32_t m_dwProcessId = 0;
    // All 64 bits: addresses on Linux exceed 32, and a cut one reads other memory.
    std::uint64_t m_qwImageBase = 0;
    std::uint32_t m_dwImageSize = 0;
    std::string m_strModuleName;
    std::string m_strFilePath;
    AnalyzeMode m_nAnalyzeMode = AnalyzeMode::MemoryImage;
};

class CTaskManager {
public:
    // Either icon list may be null; its rows then have no icon.
    explicit CTaskManager(CFileIconList* pProcessIcons = nullptr,
                          CFileIconList* pModuleIcons = nullptr);
    CTaskManager(const CTaskManager&) = delete;
    CTaskManager& operator=(const CTaskManager&) = delete;

    // The columns of both lists, then the list the menu is on filled.
    void OnInitDialog();
    void InitLists();
    // Each refills its list and returns its row count (0 when the system
    // could not list anything).
    int FillProcessList();
    int FillModuleList();

    // nRow is the row under the mouse, -1 below the rows.
    void OnProcessClick(int nRow);
    // The click's steps, then the process list becomes the menu's list.
    void OnProcessRClick(int nRow);
    void OnModuleRClick(int nRow);
    // The menu's commands, on the list and row of the last right click.
    void OnRefresh();
    void OnAnalyzeFile();
    void OnAnalyzeMemory();

    // The modules of a process chosen by its id rather than by a row.
    void ShowModulesOf(std::uint32_t dwProcessId);

    CSortListCtrl& ProcessList() { return m_lstProcess; }
    CSortListCtrl& ModuleList() { return m_lstModule; }
    const CSortListCtrl& ProcessList() const { return m_lstProcess; }
    const CSortListCtrl& ModuleList() const { return m_lstModule; }
    int ProcessCount() const { return m_nProcessCount; }
    int ModuleCount() const { return m_nModuleCount; }
    int MenuList() const { return m_nMenuList; }
    int MenuItem() const { return m_nMenuItem; }
    // The enumeration's code behind the last fill: 0, -1 or -500.
    std::int32_t ProcessListResult() const { return m_nProcessListResult; }
    std::int32_t ModuleListResult() const { return m_nModuleListResult; }
    const TaskResult& Result() const { return m_result; }

private:
    int AddFileIcon(const std::string& strPath, CFileIconList* pIcons);
    const CSortListCtrl& MenuListCtrl() const;

    int m_nProcessCount = 0;
    int m_nModuleCount = 0;
    int m_nMenuList = kProcessMenuList;
    int m_nMenuItem = -1;
    CSortListCtrl m_lstProcess;
    CSortListCtrl m_lstModule;
    CFileIconList* m_pProcessIcons;
    CFileIconList* m_pModuleIcons;
    std::int32_t m_nProcessListResult = 0;
    std::int32_t m_nModuleListResult = 0;
    TaskResult m_result;
};
