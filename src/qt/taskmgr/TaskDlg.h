#pragma once
// The task manager dialog: the running processes above, the modules of the
// clicked one below, each row with its file's icon, and a context menu that
// ends the dialog with a file or a memory image to analyse. The lists, counts
// and choice live in CTaskManager; this window shows them and passes on clicks.

#include "qt/listctrl/SortListView.h"
#include "qt/taskmgr/DesktopIconList.h"
#include "qt/taskmgr/TaskListModel.h"
#include "taskmgr/TaskManager.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

class QMenu;

class CTaskDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTaskDlg(QWidget* pParent = nullptr);
    ~CTaskDlg() override;

    // Read by the main window after OK.
    const TaskResult& Result() const { return m_task.Result(); }
    const CTaskManager& Task() const { return m_task; }

    CSortListView& ProcessView() { return m_lstProcess; }
    CSortListView& ModuleView() { return m_lstModule; }
    CTaskListModel& ProcessModel() { return m_modelProcess; }
    CTaskListModel& ModuleModel() { return m_modelModule; }
    QLineEdit& ProcessCountEdit() { return m_editProcessCount; }
    QLineEdit& ModuleCountEdit() { return m_editModuleCount; }
    const CDesktopIconList& ProcessIcons() const { return m_imlProcess; }
    const CDesktopIconList& ModuleIcons() const { return m_imlModule; }

    void OnProcessClick(int nRow);
    void OnProcessRClick(int nRow, const QPoint& ptGlobal);
    void OnModuleRClick(int nRow, const QPoint& ptGlobal);
    void OnRefresh();
    void OnAnalyzeFile();
    void OnAnalyzeMemory();

    // The counts into their fields; the dialog keeps no other values of its own.
    void UpdateData();

protected:
    // The one modal interaction, so that it can be replaced.
    virtual void RunListMenu(QMenu& menu, const QPoint& ptGlobal);

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnInitDialog();
    void CreateControls();
    void PlaceControls();
    void ShowListMenu(const QPoint& ptGlobal);

    CDesktopIconList m_imlProcess;
    CDesktopIconList m_imlModule;
    CTaskManager m_task;
    // Each model after its list and icons, each view after its model.
    CTaskListModel m_modelProcess;
    CTaskListModel m_modelModule;
    CSortListView m_lstProcess;
    CSortListView m_lstModule;
    QLabel m_labelHint;
    QLabel m_labelProcessCount;
    QLineEdit m_editProcessCount;
    QLabel m_labelModuleCount;
    QLineEdit m_editModuleCount;
};
