#pragma once
// The main window as a Win32 dialog (template 102): the path bar with its
// buttons, the structure tree, the owner-data field list and the read-only
// status line, over the same core as the Qt window. Texts are UTF-8 inside.

#include "taskmgr/TaskManager.h"
#include "views/PeListCtrl.h"
#include "win32/DialogBase.h"
#include "win32/ListCommandView.h"
#include "win32/PeTreeCtrl.h"
#include "win32/PictureDlg.h"

#include <cstdint>
#include <optional>
#include <string>

struct CImageSource;
struct CLoadReport;

class CLumvexDlg : public CDialogBase {
public:
    CLumvexDlg();
    ~CLumvexDlg() override;

    // Enter is swallowed for every control of this window; the find dialog and
    // this dialog get their keyboard messages. True when the message is done.
    bool PreTranslateMessage(MSG& msg);

    void LoadPeFile(const std::string& strPath);
    void OnOpen();
    void OnAnalyze();
    void OnAbout();
    void OnTaskManager();
    void AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, const std::string& strModuleName);

    // A click on the tree at a point in screen coordinates.
    void OnTreeClickAt(POINT ptScreen);
    void OnTreeRClickAt(POINT ptScreen);
    // Shift+F10 or the Menu key on the tree: the selected node's menu, under its text.
    void OnTreeMenuKey();
    void OnViewFirstThunk();
    void OnViewOriginalFirstThunk();
    void OnViewItems();
    void ShowSelectedDetail(int nSelector);
    void OnShowResourcePicture();

    // True copies the controls into the members, false the members into the controls.
    void UpdateData(bool bSaveAndValidate);
    void ClearForNewImage();

    CPeListCtrl& FieldList() { return m_listPe; }
    CListCommandView& FieldListView() { return m_viewPe; }
    CPeTreeCtrl& Tree() { return m_treePe; }
    const CPeTreeCtrl& Tree() const { return m_treePe; }
    const std::string& PathText() const { return m_strPath; }
    const std::string& StatusText() const { return m_strStatus; }
    const std::string& ModuleDir() const { return m_strModuleDir; }

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;

    virtual void LoadPathHistory();
    virtual void SavePathHistory();
    virtual void AddPathHistory(const std::string& strPath);

    // Every modal interaction goes through these, so the tests can replace them.
    virtual void ShowMessageBox(const std::string& strText, const std::string& strCaption);
    // The chosen file's full path; nothing when the user cancels.
    virtual std::optional<std::string> AskOpenFileName();
    // The command chosen from a context menu, 0 for none.
    virtual int RunPopupMenu(HMENU hPopup, POINT ptScreen);
    virtual void RunAboutBox();
    virtual void RunPictureDlg(CPictureDlg& dlg);
    // The task manager's choice after OK; nothing when it was cancelled.
    virtual std::optional<TaskResult> RunTaskDlg();

private:
    bool OnCommand(int nId);
    bool OnNotify(const NMHDR& hdr, LRESULT& lResult);
    void OnPaintMinimized();
    CLoadReport RunLoadFlow(const CImageSource& source);
    bool ShowLoadReport(const CLoadReport& report);
    void LoadCommandLineFile();
    void ApplyListStyle();
    // The node's menu, if its kind has one, at the point; runs the chosen command.
    void OpenTreeMenu(HTREEITEM hItem, POINT ptScreen);

    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    CPeListCtrl m_listPe;
    std::string m_strPath;
    std::string m_strModuleDir;
    HWND m_comboPath = nullptr;
    std::string m_strTitle;
    CPeTreeCtrl m_treePe;
    std::string m_strStatus;
    CListCommandView m_viewPe;
};
