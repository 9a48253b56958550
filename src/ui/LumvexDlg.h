#pragma once
// The main window: the path bar with its buttons, the structure tree on the
// left, the field list on the right and the read-only status line. It owns the
// field list (and through it the loaded image) and the tree, and turns the
// user's requests into loads, views and detail lists.

#include "listctrl/widget/ListCommandView.h"
#include "listctrl/widget/SortListModel.h"
#include "ui/FlatButton.h"
#include "ui/PeTreeCtrl.h"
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
struct CImageSource;
struct CLoadReport;
class QFileDialog;
class QMenu;

// The open dialog's two filters and options.
void ConfigureOpenFileDialog(QFileDialog& dlg);

class CPictureDlg;

class CLumvexDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLumvexDlg(QWidget* pParent = nullptr);
    ~CLumvexDlg() override;

    // Runs once before the user gets the window: icons, the welcome text, the
    // title, the program's directory, the path history, the file named on the
    // command line, then the field list's own initialisation.
    void OnInitDialog();

    // Clears the window, loads the file and reports the result.
    void LoadPeFile(const QString& strPath);
    void OnOpen();
    void OnAnalyze();
    void OnAbout();
    void OnTaskManager();
    // Clears the window, copies the module out of its process and reports the
    // result; the path history and the path field stay as they are.
    void AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, const QString& strModuleName);

    void OnTreeClick(const QModelIndex& index);
    void OnTreeRClick(const QModelIndex& index, const QPoint& ptGlobal);
    // Shows the selected icon, cursor or bitmap resource in a dialog.
    void OnShowResourcePicture();
    void ShowSelectedDetail(int nSelector);

    // True copies the controls into the members, false the members into the controls.
    void UpdateData(bool bSaveAndValidate);

    // The base title, product name and version.
    static QString BaseTitle();
    // Empties the tree and the list, which refer to the image about to go, and
    // shows the base title.
    void ClearForNewImage();

    CPeListCtrl& FieldList() { return m_listPe; }
    CListCommandView& FieldListView() { return m_viewPe; }
    CSortListModel& FieldListModel() { return m_modelPe; }
    CPeTreeCtrl& Tree() { return m_treePe; }
    QComboBox& PathCombo() { return m_comboPath; }
    QLineEdit& StatusLine() { return m_editStatus; }
    QPushButton& OpenButton() { return m_btnOpen; }
    QPushButton& AnalyzeButton() { return m_btnAnalyze; }
    QPushButton& TaskManagerButton() { return m_btnTaskManager; }
    QPushButton& AboutButton() { return m_btnAbout; }
    const QString& PathText() const { return m_strPath; }
    const QString& StatusText() const { return m_strStatus; }
    const QString& ModuleDir() const { return m_strModuleDir; }

protected:
    // The path history (PathHistoryHooks.cpp).
    virtual void LoadPathHistory();
    virtual void SavePathHistory();
    virtual void AddPathHistory(const QString& strPath);

    // Every modal interaction goes through these, so they can be replaced.
    virtual void ShowMessageBox(const QString& strText, const QString& strCaption);
    // The chosen file's full path; empty when the user cancels.
    virtual QString AskOpenFileName();
    virtual void RunTreeMenu(QMenu& menu, const QPoint& ptGlobal);
    virtual void RunAboutBox();
    virtual void RunPictureDlg(CPictureDlg& dlg);
    // The task manager for one modal run.
    virtual std::unique_ptr<CTaskDlg> CreateTaskDlg();

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    // The core's load flow with this window's views cleared first, and its
    // report shown: true when loaded (the tree is built then).
    CLoadReport RunLoadFlow(const CImageSource& source);
    bool ShowLoadReport(const CLoadReport& report);

    void CreateControls();
    void PlaceControls();
    void LoadCommandLineFile();
    void LoadTypedPath();
    void SetStatus(const QString& strStatus);

    QIcon m_hIcon;
    CPeListCtrl m_listPe;
    QString m_strPath;
    QString m_strModuleDir;
    QComboBox m_comboPath;
    QString m_strTitle;
    CPeTreeCtrl m_treePe;
    QString m_strStatus;

    // The field list's model goes after the list, and its view after the model.
    CSortListModel m_modelPe;
    CListCommandView m_viewPe;
    CFlatButton m_btnOpen;
    CFlatButton m_btnAnalyze;
    CFlatButton m_btnTaskManager;
    CFlatButton m_btnAbout;
    QLineEdit m_editStatus;
};
