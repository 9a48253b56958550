#pragma once
// The main dialog without its window: it owns the document (the loaded
// image), the field list over it, the structure tree's nodes, the path, title and status texts
// and the path history, and makes every decision of the load flow, the tree's
// clicks and menus and the buttons. Each window draws what it is told through
// CMainDlgWindow and passes the user's clicks and commands in, as the task
// dialogs do with CTaskManager.

#include "app/PathHistory.h"
#include "document/PeDocument.h"
#include "taskmgr/TaskManager.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"
#include "views/TreeMenus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CImageSource;
struct CLoadReport;

// What a window does for the presenter. Texts are UTF-8, paths the file
// system's bytes.
class CMainDlgWindow {
public:
    virtual ~CMainDlgWindow() = default;

    virtual void SetTitle(const std::string& strTitle) = 0;
    virtual void SetStatusText(const std::string& strStatus) = 0;
    // The path field: the combo box's edit text (set only where it differs),
    // and its list of entries.
    virtual void SetPathText(const std::string& strPath) = 0;
    virtual std::string GetPathText() const = 0;
    virtual void SetPathHistory(const std::vector<std::string>& vecPaths) = 0;

    // A modal box with an OK button.
    virtual void ShowBox(const std::string& strText, const std::string& strCaption) = 0;
    // The chosen file's full path; nothing when the user cancels.
    virtual std::optional<std::string> AskFileToOpen() = 0;
    virtual void RunAboutBox() = 0;
    // The task manager's choice after OK; nothing when it was cancelled.
    virtual std::optional<TaskResult> RunTaskDlg() = 0;

    // Shows the nodes anew (none after a clear), opened as each node says.
    virtual void ShowTree(const CPeTreeContent& tree) = 0;
    // The handle of the tree's selected node; kTreeNoItem when none is.
    virtual TreeItem SelectedTreeItem() const = 0;
    // Runs the node's context menu where the window opens it, the items whose
    // flag is false greyed out: the chosen item's command, 0 for none.
    virtual int ChooseTreeMenuCommand(const TreeMenu& menu,
                                      const std::vector<bool>& vecEnabled) = 0;

    // Around every change of the field list's rows and columns.
    virtual void BeginListChange() = 0;
    virtual void EndListChange() = 0;

    // Shows the picture at its real size in a modal dialog; false, showing
    // nothing, when the window cannot draw it.
    virtual bool ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) = 0;

    // The settings file of the program in strModuleDir: false, changing
    // nothing, when there is none to read. A test window keeps the real file.
    virtual bool ReadPathHistory(const std::string& strModuleDir, CPathHistory& history);
    virtual void WritePathHistory(const std::string& strModuleDir, const CPathHistory& history);
};

class CMainDlgPresenter {
public:
    explicit CMainDlgPresenter(CMainDlgWindow& window);
    CMainDlgPresenter(const CMainDlgPresenter&) = delete;
    CMainDlgPresenter& operator=(const CMainDlgPresenter&) = delete;

    // Before the user gets the window: the welcome text, the title, the program's
    // directory (from strProgram, argument 0) with the path history, the file
    // named on the command line (argument 1), then the field list's own start.
    void OnInitDialog(const std::optional<std::string>& strProgram,
                      const std::optional<std::string>& strFile);

    // Clears the window, loads the file and reports the result.
    void LoadPeFile(const std::string& strPath);
    void OnOpen();
    void OnAnalyze();
    void OnAbout();
    void OnTaskManager();
    // Clears the window, copies the module out of its process and reports the
    // result; the path history and the path field stay as they are.
    void AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, const std::string& strModuleName);

    // A left click on a node (kTreeNoItem for empty space): its view.
    void OnTreeClick(TreeItem hItem);
    // A right click or a menu key, after the window selected the node: its
    // menu and command.
    void OnTreeRClick(TreeItem hItem);
    // A command of the tree's menus on the selected node; false for another command.
    bool OnMenuCommand(int nCommand);
    void ShowSelectedDetail(int nSelector);
    void OnShowResourcePicture();

    // The close box: the history is written. Escape ends without it.
    void OnClose();

    // True copies the window's path field into the path, false shows the path
    // and the status in the window.
    void UpdateData(bool bSaveAndValidate);

    CPeDocument& Document() { return m_document; }
    const CPeDocument& Document() const { return m_document; }
    CPeListCtrl& FieldList() { return m_listPe; }
    const CPeListCtrl& FieldList() const { return m_listPe; }
    const CPeTreeContent& Tree() const { return m_treePe; }
    const CPathHistory& History() const { return m_history; }
    const std::string& PathText() const { return m_strPath; }
    const std::string& StatusText() const { return m_strStatus; }
    const std::string& Title() const { return m_strTitle; }
    const std::string& ModuleDir() const { return m_strModuleDir; }

private:
    // Empties the tree and the list, which refer to the image about to go, and
    // shows the base title.
    void ClearForNewImage();
    // The core's load flow with the views cleared first, and its report shown:
    // true when loaded (the tree is built then).
    bool RunLoadFlow(const CImageSource& source);
    bool ShowLoadReport(const CLoadReport& report);
    void LoadPathHistory();
    void AddPathHistory(const std::string& strPath);
    void ShowListCount(int nCount);

    CMainDlgWindow& m_window;
    // The list reads its views from the document: the document comes first.
    CPeDocument m_document;
    CPeListCtrl m_listPe{m_document};
    CPeTreeContent m_treePe;
    CPathHistory m_history;
    std::string m_strPath;
    std::string m_strModuleDir;
    std::string m_strTitle;
    std::string m_strStatus;
};
