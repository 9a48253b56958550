#pragma once
// The main window: the path bar with its buttons, the structure tree on the
// left, the field list on the right and the read-only status line. The core's
// CMainDlgPresenter owns what they show and decides every step; this window
// draws it and passes the user's clicks and commands in.

#include "app/MainDlgPresenter.h"
#include "qt/listctrl/ListCommandView.h"
#include "qt/listctrl/SortListModel.h"
#include "qt/main/FlatButton.h"
#include "qt/main/PeTreeCtrl.h"
#include "views/PeListCtrl.h"

#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <memory>

class CTaskDlg;
class QFileDialog;
class QMenu;

// The open dialog's two filters and options.
void ConfigureOpenFileDialog(QFileDialog& dlg);

class CPictureDlg;

class CLumvexDlg : public QDialog, public CMainDlgWindow {
    Q_OBJECT
public:
    explicit CLumvexDlg(QWidget* pParent = nullptr);
    ~CLumvexDlg() override;

    // Runs once before the user gets the window: the icon, then the presenter's start.
    void OnInitDialog();

    // The presenter's steps, for the buttons, the tree and the task manager.
    void LoadPeFile(const QString& strPath);
    void OnOpen() { m_presenter.OnOpen(); }
    void OnAnalyze() { m_presenter.OnAnalyze(); }
    void OnAbout() { m_presenter.OnAbout(); }
    void OnTaskManager() { m_presenter.OnTaskManager(); }
    void AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, const QString& strModuleName);
    void OnTreeClick(const QModelIndex& index);
    void OnTreeRClick(const QModelIndex& index, const QPoint& ptGlobal);
    void OnShowResourcePicture() { m_presenter.OnShowResourcePicture(); }
    void ShowSelectedDetail(int nSelector) { m_presenter.ShowSelectedDetail(nSelector); }
    void UpdateData(bool bSaveAndValidate) { m_presenter.UpdateData(bSaveAndValidate); }

    // The base title, product name and version.
    static QString BaseTitle();

    CMainDlgPresenter& Presenter() { return m_presenter; }
    CPeListCtrl& FieldList() { return m_presenter.FieldList(); }
    const CPeDocument& Document() const { return m_presenter.Document(); }
    CListCommandView& FieldListView() { return m_viewPe; }
    CSortListModel& FieldListModel() { return m_modelPe; }
    CPeTreeCtrl& Tree() { return m_treePe; }
    QComboBox& PathCombo() { return m_comboPath; }
    QLineEdit& StatusLine() { return m_editStatus; }
    QPushButton& OpenButton() { return m_btnOpen; }
    QPushButton& AnalyzeButton() { return m_btnAnalyze; }
    QPushButton& TaskManagerButton() { return m_btnTaskManager; }
    QPushButton& AboutButton() { return m_btnAbout; }
    QString PathText() const;
    QString StatusText() const { return QString::fromStdString(m_presenter.StatusText()); }
    QString ModuleDir() const;

protected:
    // Every modal interaction goes through these, so they can be replaced.
    virtual void ShowMessageBox(const QString& strText, const QString& strCaption);
    // The chosen file's full path; empty when the user cancels.
    virtual QString AskOpenFileName();
    virtual void RunTreeMenu(QMenu& menu, const QPoint& ptGlobal);
    void RunAboutBox() override;
    virtual void RunPictureDlg(CPictureDlg& dlg);
    // The task manager for one modal run.
    virtual std::unique_ptr<CTaskDlg> CreateTaskDlg();

    // What the presenter asks of the window.
    void SetTitle(const std::string& strTitle) override;
    void SetStatusText(const std::string& strStatus) override;
    void SetPathText(const std::string& strPath) override;
    std::string GetPathText() const override;
    void SetPathHistory(const std::vector<std::string>& vecPaths) override;
    void ShowBox(const std::string& strText, const std::string& strCaption) override;
    std::optional<std::string> AskFileToOpen() override;
    std::optional<TaskResult> RunTaskDlg() override;
    void ShowTree(const CPeTreeContent& tree) override;
    TreeItem SelectedTreeItem() const override;
    int ChooseTreeMenuCommand(const TreeMenu& menu, const std::vector<bool>& vecEnabled) override;
    void BeginListChange() override;
    void EndListChange() override;
    bool ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) override;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void CreateControls();
    void PlaceControls();

    QIcon m_hIcon;
    // The presenter goes first: the list model and the tree show what it owns.
    CMainDlgPresenter m_presenter;
    QComboBox m_comboPath;
    CPeTreeCtrl m_treePe;
    // The right click's place, where the tree's menu opens.
    QPoint m_ptMenu;

    // The field list's model goes after the list, and its view after the model.
    CSortListModel m_modelPe;
    CListCommandView m_viewPe;
    CFlatButton m_btnOpen;
    CFlatButton m_btnAnalyze;
    CFlatButton m_btnTaskManager;
    CFlatButton m_btnAbout;
    QLineEdit m_editStatus;
};
