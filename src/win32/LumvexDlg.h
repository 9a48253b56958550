#pragma once
// The main window as a Win32 dialog (template 102): the path bar with its
// buttons, the structure tree, the owner-data field list and the read-only
// status line. The core's CMainDlgPresenter owns what they show and decides
// every step; this dialog draws it and passes clicks and commands in. Texts
// are UTF-8 inside.

#include "app/MainDlgPresenter.h"
#include "win32/DialogBase.h"
#include "win32/ListCommandView.h"
#include "win32/PeTreeCtrl.h"
#include "win32/PictureDlg.h"

#include <cstdint>
#include <optional>
#include <string>

class CLumvexDlg : public CDialogBase, public CMainDlgWindow {
public:
    CLumvexDlg();
    ~CLumvexDlg() override;

    // Enter is swallowed for every control of this window; the find dialog and
    // this dialog get their keyboard messages. True when the message is done.
    bool PreTranslateMessage(MSG& msg);

    // The presenter's steps, for the buttons, the tree and the task manager.
    void LoadPeFile(const std::string& strPath) { m_presenter.LoadPeFile(strPath); }
    void OnOpen() { m_presenter.OnOpen(); }
    void OnAnalyze() { m_presenter.OnAnalyze(); }
    void OnAbout() { m_presenter.OnAbout(); }
    void OnTaskManager() { m_presenter.OnTaskManager(); }
    void AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, const std::string& strModuleName) {
        m_presenter.AnalyzeProcessMemory(dwProcessId, qwImageBase, dwImageSize, strModuleName);
    }
    // A click on the tree at a point in screen coordinates.
    void OnTreeClickAt(POINT ptScreen);
    void OnTreeRClickAt(POINT ptScreen);
    // Shift+F10 or the Menu key on the tree: the selected node's menu, under its text.
    void OnTreeMenuKey();
    void ShowSelectedDetail(int nSelector) { m_presenter.ShowSelectedDetail(nSelector); }
    void OnShowResourcePicture() { m_presenter.OnShowResourcePicture(); }
    void UpdateData(bool bSaveAndValidate) { m_presenter.UpdateData(bSaveAndValidate); }

    CMainDlgPresenter& Presenter() { return m_presenter; }
    CPeListCtrl& FieldList() { return m_presenter.FieldList(); }
    const CPeDocument& Document() const { return m_presenter.Document(); }
    CListCommandView& FieldListView() { return m_viewPe; }
    CPeTreeCtrl& Tree() { return m_treePe; }
    const CPeTreeCtrl& Tree() const { return m_treePe; }
    const std::string& PathText() const { return m_presenter.PathText(); }
    const std::string& StatusText() const { return m_presenter.StatusText(); }
    const std::string& ModuleDir() const { return m_presenter.ModuleDir(); }

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;

    // Every modal interaction goes through these, so the tests can replace them.
    virtual void ShowMessageBox(const std::string& strText, const std::string& strCaption);
    // The chosen file's full path; nothing when the user cancels.
    virtual std::optional<std::string> AskOpenFileName();
    // The command chosen from a context menu, 0 for none.
    virtual int RunPopupMenu(HMENU hPopup, POINT ptScreen);
    void RunAboutBox() override;
    virtual void RunPictureDlg(CPictureDlg& dlg);
    std::optional<TaskResult> RunTaskDlg() override;

    // What the presenter asks of the window.
    void SetTitle(const std::string& strTitle) override;
    void SetStatusText(const std::string& strStatus) override;
    void SetPathText(const std::string& strPath) override;
    std::string GetPathText() const override;
    void SetPathHistory(const std::vector<std::string>& vecPaths) override;
    void ShowBox(const std::string& strText, const std::string& strCaption) override {
        ShowMessageBox(strText, strCaption);
    }
    std::optional<std::string> AskFileToOpen() override { return AskOpenFileName(); }
    void ShowTree(const CPeTreeContent& tree) override { m_treePe.ShowContent(tree); }
    TreeItem SelectedTreeItem() const override;
    int ChooseTreeMenuCommand(const TreeMenu& menu, const std::vector<bool>& vecEnabled) override;
    void BeginListChange() override;
    void EndListChange() override;
    bool ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) override;

private:
    bool OnCommand(int nId);
    bool OnNotify(const NMHDR& hdr, LRESULT& lResult);
    void OnPaintMinimized();

    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    // The presenter goes first: the list view and the tree show what it owns.
    CMainDlgPresenter m_presenter;
    HWND m_comboPath = nullptr;
    CPeTreeCtrl m_treePe;
    CListCommandView m_viewPe;
    // Where the tree's menu opens: at the mouse, or under the node for a key.
    POINT m_ptMenu{};
};
