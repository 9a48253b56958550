#pragma once
// The task manager (template 105): the core's CTaskManager with its process
// and module lists shown in two owner-data list views with the shell's file
// icons, and menu 137 on both lists.

#include "taskmgr/TaskManager.h"
#include "win32/DialogBase.h"
#include "win32/ShellIconList.h"
#include "win32/SortListView.h"

class CTaskDlg : public CDialogBase {
public:
    CTaskDlg();
    ~CTaskDlg() override;

    const TaskResult& Result() const { return m_task.Result(); }
    CTaskManager& Task() { return m_task; }
    CSortListView& ProcessView() { return m_viewProcess; }
    CSortListView& ModuleView() { return m_viewModule; }

    void OnProcessClick(int nRow);
    void OnProcessRClick(int nRow, POINT ptScreen);
    void OnModuleRClick(int nRow, POINT ptScreen);
    void OnMenuCommand(int nCommand);
    void OnRefresh();

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;
    // The command chosen from menu 137, 0 for none; the tests replace it.
    virtual int RunPopupMenu(HMENU hPopup, POINT ptScreen);

private:
    bool OnNotify(const NMHDR& hdr, LRESULT& lResult);
    void ShowListMenu(POINT ptScreen);
    void ShowCounts();

    CShellIconList m_imlProcess;
    CShellIconList m_imlModule;
    CTaskManager m_task;
    CSortListView m_viewProcess;
    CSortListView m_viewModule;
};
