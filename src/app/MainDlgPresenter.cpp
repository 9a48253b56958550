/*
 * Turns the main dialog's events into loads and into updates of the tree, the list and the texts,
 * reaching the real window only through CMainDlgWindow. Files and process copies take the same
 * path: RunLoadFlow clears the views, loads the image, and ShowLoadReport builds the new tree.
 * Clicks and menu commands then look up the node's kind and index in that tree and have the list
 * show them. Path and status are kept in members that UpdateData copies to the window, so a
 * changed member is not visible before that call. OnInitDialog sets the module directory that
 * OnClose uses to write the history.
 */
#include "app/MainDlgPresenter.h"

#include "app/ConfigLocation.h"
#include "app/LoadFlow.h"
#include "app/MainDlgText.h"
#include "app/ModuleDir.h"
#include "app/ProductInfo.h"
#include "cmn/oxl_Log.h"
#include "image/PeImage.h"
#include "views/ResourceText.h"

namespace {
// The field list changes only between the window's brackets.
class CListChange {
public:
    // The destructor ends the change on every way out of the scope, exceptions included.
    explicit CListChange(CMainDlgWindow& window) : m_window(window) { m_window.BeginListChange(); }
    ~CListChange() { m_window.EndListChange(); }
    // A copy would call EndListChange a second time for one BeginListChange.
    CListChange(const CListChange&) = delete;
    CListChange& operator=(const CListChange&) = delete;

private:
    CMainDlgWindow& m_window;
};
} // namespace

// Reading asks only for the place of the settings file; WritePathHistory uses
// PrepareConfigFilePath, which also creates the user's directory when it is missing.
bool CMainDlgWindow::ReadPathHistory(const std::string& strModuleDir, CPathHistory& history) {
    return history.Load(ConfigFilePath(RunningProgramDir(strModuleDir)));
}

void CMainDlgWindow::WritePathHistory(const std::string& strModuleDir,
                                      const CPathHistory& history) {
    // Every failure is silent: the old file, if any, stays as it was.
    history.Save(PrepareConfigFilePath(RunningProgramDir(strModuleDir)));
}

CMainDlgPresenter::CMainDlgPresenter(CMainDlgWindow& window) : m_window(window) {}

// The history is restored before the file is loaded, so a file named at start replaces the
// restored path in the field. Without strProgram the module directory stays empty and no history
// is read.
void CMainDlgPresenter::OnInitDialog(const std::optional<std::string>& strProgram,
                                     const std::optional<std::string>& strFile) {
    m_strStatus = WelcomeText();
    m_strTitle = BaseTitle();
    m_window.SetTitle(m_strTitle);

    if (strProgram) {
        m_strModuleDir = ModuleDirOf(*strProgram);
        LogTrace("Root DIr : %s", m_strModuleDir.c_str());
        LoadPathHistory();
    }
    if (strFile) {
        m_strPath = *strFile;
        LogTrace("FilePath %s", strFile->c_str());
        UpdateData(false);
        LoadPeFile(m_strPath);
    }
    m_listPe.InitControl();
    // With no file and no restored history, this is the call that first shows the welcome text.
    UpdateData(false);
}

// With true only the path is read from the window; with false both path and status are written to
// it. Writing replaces what the user typed, so a handler that needs the typed path reads it first.
void CMainDlgPresenter::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strPath = m_window.GetPathText();
        return;
    }
    m_window.SetPathText(m_strPath);
    m_window.SetStatusText(m_strStatus);
}

// Handed to the load flow to run before the old image goes, because the tree and the list still
// refer to that image.
void CMainDlgPresenter::ClearForNewImage() {
    m_treePe.DeleteAllNodes();
    m_window.ShowTree(m_treePe);
    {
        CListChange change(m_window);
        m_listPe.ResetList();
    }
    m_strTitle = BaseTitle();
    m_window.SetTitle(m_strTitle);
    UpdateData(false);
}

bool CMainDlgPresenter::RunLoadFlow(const CImageSource& source) {
    // The callback captures this and is only needed during the call.
    return ShowLoadReport(
        LoadImageSource(source, m_document.Image(), BaseTitle(), [this] { ClearForNewImage(); }));
}

// Returns whether an image was loaded. The status is only stored here; the callers show it with
// UpdateData(false), after a failure as well.
bool CMainDlgPresenter::ShowLoadReport(const CLoadReport& report) {
    m_strStatus = report.m_strStatus;
    // A box without a caption of its own has the program's name.
    if (report.m_bShowBox)
        m_window.ShowBox(report.m_strBoxText, report.m_strBoxCaption.empty()
                                                  ? std::string(product::kName)
                                                  : report.m_strBoxCaption);
    // After a failure the tree, the list and the title stay as ClearForNewImage left them.
    if (!report.IsLoaded())
        return false;
    m_window.SetTitle(report.m_strTitle);
    BuildTree(m_treePe, m_document.Image());
    m_window.ShowTree(m_treePe);
    return true;
}

// Callers pass m_strPath itself, so strPath changes whenever that member does; it must not be
// assigned another text before the path is added to the history.
void CMainDlgPresenter::LoadPeFile(const std::string& strPath) {
    CImageSource source;
    source.eKind = ImageSourceKind::File;
    source.strPath = strPath;
    // Only a file that loaded enters the history.
    if (RunLoadFlow(source))
        AddPathHistory(strPath);
    UpdateData(false);
}

void CMainDlgPresenter::OnOpen() {
    if (const std::optional<std::string> strChosen = m_window.AskFileToOpen()) {
        m_strPath = *strChosen;
        // Needed before the read below, which would otherwise put the field's old text back over
        // the chosen path.
        UpdateData(false);
    }
    // Cancelled or not, whatever the path field shows is loaded.
    UpdateData(true);
    LoadPeFile(m_strPath);
}

void CMainDlgPresenter::OnAnalyze() {
    UpdateData(true);
    LoadPeFile(m_strPath);
}

void CMainDlgPresenter::OnAbout() {
    m_window.RunAboutBox();
}

// Without a result the image and the texts stay as they were.
void CMainDlgPresenter::OnTaskManager() {
    const std::optional<TaskResult> result = m_window.RunTaskDlg();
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

void CMainDlgPresenter::AnalyzeProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                                             std::uint32_t dwImageSize,
                                             const std::string& strModuleName) {
    CImageSource source;
    source.eKind = ImageSourceKind::ProcessMemory;
    source.dwProcessId = dwProcessId;
    source.qwBase = qwImageBase;
    source.dwSize = dwImageSize;
    source.strModuleName = strModuleName;
    // The result is not used: a process copy has no path for the history, and the path field keeps
    // the text it had.
    RunLoadFlow(source);
    UpdateData(false);
}

void CMainDlgPresenter::ShowListCount(int nCount) {
    m_strStatus = ListCountText(nCount);
    UpdateData(false);
}

void CMainDlgPresenter::OnTreeClick(TreeItem hItem) {
    int nIndex = -1;
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(hItem, nIndex);
    // Grouping nodes, rows without a node and empty space have no view.
    if (!nKind || *nKind == NodeKind::Group)
        return;
    int nCount = 0;
    {
        // The inner scope closes the bracket before the status is updated; the count is declared
        // outside to outlive it.
        CListChange change(m_window);
        nCount = m_listPe.ShowView(*nKind, nIndex);
    }
    ShowListCount(nCount);
}

// Offers the menu for the node's kind, if there is one, and runs the chosen command. The command
// acts on the window's selected item and not on hItem, so the clicked row has to be the selected
// one by then.
void CMainDlgPresenter::OnTreeRClick(TreeItem hItem) {
    int nIndex = -1;
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(hItem, nIndex);
    const TreeMenu* pMenu = FindTreeMenu(nKind);
    if (pMenu == nullptr)
        return;
    // The picture command only for a resource that is a picture.
    std::vector<bool> vecEnabled;
    for (const TreeMenuItem& item : pMenu->m_items)
        vecEnabled.push_back(
            item.m_eAction != TreeMenuAction::Picture ||
            (nKind == NodeKind::ResourceData && IsPictureResource(m_document.Image(), nIndex)));
    const int nCommand = m_window.ChooseTreeMenuCommand(*pMenu, vecEnabled);
    // Zero means that nothing was chosen.
    if (nCommand != 0)
        OnMenuCommand(nCommand);
}

// Returns false for a command that is in none of the tree's menus, and does nothing then.
bool CMainDlgPresenter::OnMenuCommand(int nCommand) {
    const TreeMenuItem* pItem = FindTreeMenuCommand(nCommand).m_pItem;
    if (pItem == nullptr)
        return false;
    if (pItem->m_eAction == TreeMenuAction::Picture)
        OnShowResourcePicture();
    else
        ShowSelectedDetail(pItem->m_nSelector);
    return true;
}

void CMainDlgPresenter::ShowSelectedDetail(int nSelector) {
    int nIndex = -1;
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(m_window.SelectedTreeItem(), nIndex);
    int nCount = 0;
    {
        CListChange change(m_window);
        // A selection without a node is passed on as Group, and the count the list returns for it
        // is shown like any other.
        nCount = m_listPe.ShowDetailList(nKind.value_or(NodeKind::Group), nIndex, nSelector);
    }
    ShowListCount(nCount);
}

// Three cases end in the same "no picture" status: the selected node is not resource data, the
// document gives no picture for it, or the window could not show it. In the last case that text
// replaces the size set just before.
void CMainDlgPresenter::OnShowResourcePicture() {
    const TreeItem hItem = m_window.SelectedTreeItem();
    int nIndex = -1;
    std::optional<CCheckedPicture> picture;
    if (m_treePe.GetNodeKind(hItem, nIndex) == NodeKind::ResourceData)
        picture = m_document.Picture(nIndex);
    if (picture) {
        // The size shows while the dialog is open.
        m_strStatus = PictureSizeText(static_cast<int>(picture->dwWidth),
                                      static_cast<int>(picture->dwHeight));
        UpdateData(false);
        // The title names the resource: type, name and language.
        const CPeImage& image = m_document.Image();
        if (m_window.ShowPicture(*picture,
                                 ResourceNodePath(image, image.GetResourceTree(), nIndex)))
            return;
    }
    m_strStatus = kNoPictureText;
    UpdateData(false);
}

void CMainDlgPresenter::OnClose() {
    m_window.WritePathHistory(m_strModuleDir, m_history);
}

// Reads into a copy, so a failed read, or one that adds no path, leaves the current history and
// the path field alone.
void CMainDlgPresenter::LoadPathHistory() {
    const std::size_t nBefore = m_history.GetPaths().size();
    CPathHistory history = m_history;
    if (!m_window.ReadPathHistory(m_strModuleDir, history) || history.GetPaths().size() <= nBefore)
        return;
    m_history = std::move(history);
    m_window.SetPathHistory(m_history.GetPaths());
    // The path field shows the most recent of the restored paths.
    m_strPath = m_history.GetPaths()[nBefore];
    UpdateData(false);
}

// When the history does not take the path, the window's list and the path field are left as they
// are.
void CMainDlgPresenter::AddPathHistory(const std::string& strPath) {
    if (!m_history.Add(strPath))
        return;
    m_window.SetPathHistory(m_history.GetPaths());
    m_strPath = strPath;
    UpdateData(false);
}
