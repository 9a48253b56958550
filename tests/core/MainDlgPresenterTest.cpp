// The main dialog's presenter through a fake window that records what it is
// told to show: the load flow and its report, the path history, the tree's
// clicks and every command of every tree menu against the core's own lists,
// the checked picture and the task manager's choice.

#include "app/MainDlgPresenter.h"
#include "ComBuilder.h"
#include "DirectoryImages.h"
#include "Fixtures.h"
#include "LittleEndian.h"
#include "ResourceBuilder.h"
#include "ResourceImages.h"
#include "TempFile.h"
#include "app/MainDlgText.h"
#include "views/ListRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {
using TextRows = std::vector<std::vector<std::string>>;

TextRows RowsOf(const CSortListCtrl& list) {
    TextRows rows;
    std::vector<std::string> titles;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        titles.push_back(list.ColumnTitle(nColumn));
    rows.push_back(titles);
    for (int nRow = 0; nRow < list.RowCount(); ++nRow) {
        std::vector<std::string> cells;
        for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
            cells.push_back(list.CellText(nRow, nColumn));
        rows.push_back(cells);
    }
    return rows;
}

class CFakeWindow : public CMainDlgWindow {
public:
    std::string m_strTitle;
    std::string m_strStatus;
    std::string m_strPathField;
    std::vector<std::string> m_vecHistory;
    std::vector<std::pair<std::string, std::string>> m_vecBoxes;
    std::optional<std::string> m_strOpenAnswer;
    int m_nAboutBoxes = 0;
    std::optional<TaskResult> m_taskAnswer;
    int m_nTreeShows = 0;
    int m_nTreeNodesShown = 0;
    TreeItem m_hSelected = kTreeNoItem;
    std::vector<const TreeMenu*> m_vecMenus;
    std::vector<bool> m_vecEnabled; // of the last menu's items
    int m_nMenuAnswer = 0;
    int m_nOpenListChanges = 0;
    bool m_bCanDraw = true;
    std::vector<std::pair<CCheckedPicture, std::string>> m_vecPictures;
    std::string m_strStatusWhileDrawing;
    std::optional<CPathHistory> m_savedHistory;
    std::vector<std::string> m_vecStoredPaths; // what the settings file holds
    std::string m_strModuleDirRead;

    void SetTitle(const std::string& strTitle) override { m_strTitle = strTitle; }
    void SetStatusText(const std::string& strStatus) override { m_strStatus = strStatus; }
    void SetPathText(const std::string& strPath) override { m_strPathField = strPath; }
    std::string GetPathText() const override { return m_strPathField; }
    void SetPathHistory(const std::vector<std::string>& vecPaths) override {
        m_vecHistory = vecPaths;
    }
    void ShowBox(const std::string& strText, const std::string& strCaption) override {
        m_vecBoxes.emplace_back(strText, strCaption);
    }
    std::optional<std::string> AskFileToOpen() override { return m_strOpenAnswer; }
    void RunAboutBox() override { ++m_nAboutBoxes; }
    std::optional<TaskResult> RunTaskDlg() override { return m_taskAnswer; }
    void ShowTree(const CPeTreeContent& tree) override {
        ++m_nTreeShows;
        m_nTreeNodesShown = tree.NodeCount();
    }
    TreeItem SelectedTreeItem() const override { return m_hSelected; }
    int ChooseTreeMenuCommand(const TreeMenu& menu, const std::vector<bool>& vecEnabled) override {
        m_vecMenus.push_back(&menu);
        m_vecEnabled = vecEnabled;
        return m_nMenuAnswer;
    }
    void BeginListChange() override { ++m_nOpenListChanges; }
    void EndListChange() override { --m_nOpenListChanges; }
    bool ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) override {
        EXPECT_EQ(m_nOpenListChanges, 0);
        m_strStatusWhileDrawing = m_strStatus;
        if (!m_bCanDraw)
            return false;
        m_vecPictures.emplace_back(picture, strTitle);
        return true;
    }
    bool ReadPathHistory(const std::string& strModuleDir, CPathHistory& history) override {
        m_strModuleDirRead = strModuleDir;
        if (m_vecStoredPaths.empty())
            return false;
        history = CPathHistory(m_vecStoredPaths);
        return true;
    }
    void WritePathHistory(const std::string&, const CPathHistory& history) override {
        m_savedHistory = history;
    }
};

class MainDlgPresenterTest : public testing::Test {
protected:
    // The first node of the tree, depth-first, that has this kind.
    TreeItem FindNode(NodeKind eKind, int nNth = 0) const {
        TreeItem hFound = kTreeNoItem;
        std::function<void(const PeTreeNode&)> visit = [&](const PeTreeNode& node) {
            for (const auto& pChild : node.vecChildren) {
                if (hFound != kTreeNoItem)
                    return;
                if (pChild->nKind == eKind && nNth-- == 0)
                    hFound = pChild->hItem;
                visit(*pChild);
            }
        };
        visit(*m_presenter.Tree().Root());
        return hFound;
    }
    void RightClick(TreeItem hItem, int nCommand) {
        m_window.m_hSelected = hItem;
        m_window.m_nMenuAnswer = nCommand;
        m_presenter.OnTreeRClick(hItem);
    }

    CFakeWindow m_window;
    CMainDlgPresenter m_presenter{m_window};
};

std::string Success(const std::string& strPath) {
    return "[文件路径 : " + strPath + "]  !!!!加载成功!!!!";
}
} // namespace

TEST_F(MainDlgPresenterTest, LoadShowsTheImageAndAFailedLoadClearsItAgain) {
    const std::string strPath = FixturePath("hello.exe");
    m_presenter.LoadPeFile(strPath);
    EXPECT_EQ(m_window.m_strTitle, BaseTitle() + " [" + strPath + "]");
    EXPECT_EQ(m_window.m_strStatus, Success(strPath));
    EXPECT_EQ(m_window.m_strPathField, strPath);
    EXPECT_EQ(m_window.m_vecHistory, std::vector<std::string>{strPath});
    EXPECT_GT(m_window.m_nTreeNodesShown, 6);
    EXPECT_TRUE(m_window.m_vecBoxes.empty());
    EXPECT_EQ(m_window.m_nOpenListChanges, 0);

    const std::string strMissing = strPath + ".missing";
    m_presenter.LoadPeFile(strMissing);
    const std::string strFailure = "[文件路径 : " + strMissing + "] 路径不存在或不是标准得Pe文件!";
    ASSERT_EQ(m_window.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_window.m_vecBoxes[0].first, strFailure);
    EXPECT_EQ(m_window.m_vecBoxes[0].second, "--->加载文件失败<---");
    EXPECT_EQ(m_window.m_strStatus, strFailure);
    EXPECT_EQ(m_window.m_strTitle, BaseTitle());
    EXPECT_EQ(m_window.m_nTreeNodesShown, 0);
    EXPECT_FALSE(m_presenter.Document().Image().IsLoaded());
    EXPECT_EQ(m_presenter.FieldList().ColumnCount(), 0);
    EXPECT_EQ(m_window.m_vecHistory, std::vector<std::string>{strPath});
}

TEST_F(MainDlgPresenterTest, OpenLoadsTheChosenFileAndACancelLoadsThePathField) {
    m_presenter.OnOpen();
    ASSERT_EQ(m_window.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_window.m_vecBoxes[0].first, "[文件路径 : ] 路径不存在或不是标准得Pe文件!");

    m_window.m_strOpenAnswer = FixturePath("exports.dll");
    m_presenter.OnOpen();
    EXPECT_EQ(m_window.m_strStatus, Success(FixturePath("exports.dll")));

    // Analyze takes what the path field shows, typed or not.
    m_window.m_strPathField = FixturePath("hello.exe");
    m_presenter.OnAnalyze();
    EXPECT_EQ(m_window.m_strStatus, Success(FixturePath("hello.exe")));
    EXPECT_EQ(m_window.m_vecHistory,
              (std::vector<std::string>{FixturePath("hello.exe"), FixturePath("exports.dll")}));
}

TEST_F(MainDlgPresenterTest, StartRestoresTheHistoryLoadsTheArgumentAndCloseWritesIt) {
    m_window.m_vecStoredPaths = {"/a/first.exe", FixturePath("hello.exe")};
    m_presenter.OnInitDialog(std::string("/opt/lumvex/bin/lumvex"), FixturePath("hello.exe"));
    EXPECT_EQ(m_window.m_strModuleDirRead, "/opt/lumvex/bin/");
    EXPECT_EQ(m_window.m_strTitle, BaseTitle() + " [" + FixturePath("hello.exe") + "]");
    // The argument moved to the top; the restored entry of the same path went.
    EXPECT_EQ(m_window.m_vecHistory,
              (std::vector<std::string>{FixturePath("hello.exe"), "/a/first.exe"}));
    EXPECT_EQ(m_window.m_strPathField, FixturePath("hello.exe"));
    EXPECT_FALSE(m_window.m_savedHistory);
    m_presenter.OnClose();
    ASSERT_TRUE(m_window.m_savedHistory);
    EXPECT_EQ(m_window.m_savedHistory->GetPaths(), m_window.m_vecHistory);
}

TEST_F(MainDlgPresenterTest, StartWithoutArgumentsShowsTheWelcomeAndTheLastPath) {
    m_window.m_vecStoredPaths = {"/a/first.exe", "/b/second.exe"};
    m_presenter.OnInitDialog(std::string("/opt/lumvex/bin/lumvex"), std::nullopt);
    EXPECT_EQ(m_window.m_strStatus, WelcomeText());
    EXPECT_EQ(m_window.m_strTitle, BaseTitle());
    EXPECT_EQ(m_window.m_strPathField, "/a/first.exe");
    EXPECT_EQ(m_window.m_vecHistory, m_window.m_vecStoredPaths);
}

TEST_F(MainDlgPresenterTest, TreeClickShowsTheViewAndGroupsOrEmptySpaceChangeNothing) {
    m_presenter.LoadPeFile(FixturePath("hello.exe"));
    const std::string strBefore = m_window.m_strStatus;
    for (TreeItem hItem : {FindNode(NodeKind::Group), kTreeNoItem, TreeItem{0x7FFFFFFF}}) {
        m_presenter.OnTreeClick(hItem);
        EXPECT_EQ(m_window.m_strStatus, strBefore);
        EXPECT_EQ(m_presenter.FieldList().ColumnCount(), 0);
    }
    m_presenter.OnTreeClick(FindNode(NodeKind::FileHeader));
    EXPECT_EQ(m_window.m_strStatus, "列表个数 : 7");
    EXPECT_EQ(m_presenter.FieldList().RowCount(), 7);
    EXPECT_EQ(m_window.m_nOpenListChanges, 0);
    // A node without a menu opens none.
    RightClick(FindNode(NodeKind::SectionHeader), kCmdViewFirstThunk);
    EXPECT_TRUE(m_window.m_vecMenus.empty());
    EXPECT_EQ(m_window.m_strStatus, "列表个数 : 7");
}

// Every item of every tree menu, on a node of its kind in an image that has
// one, shows what the core's list shows for the same request.
TEST_F(MainDlgPresenterTest, EveryMenuItemShowsTheCoresDetailList) {
    CPeBuilder builder = BuildResourceSampleImage();
    AddComSection(builder, 0x40000, CComSpec());
    const CTempFile comImage(builder.Build(), ".exe");
    const CTempFile directoryImage(BuildDirectoryImage(DefaultDirectorySample()).Build(), ".exe");
    const std::vector<std::string> images = {FixturePath("hello.exe"), FixturePath("exports.dll"),
                                             directoryImage.Path(), FixturePath("resources.exe"),
                                             comImage.Path()};
    std::set<int> setRun;
    for (const std::string& strPath : images) {
        SCOPED_TRACE(strPath);
        m_presenter.LoadPeFile(strPath);
        ASSERT_TRUE(m_presenter.Document().Image().IsLoaded());
        CPeDocument referenceDocument;
        ASSERT_EQ(referenceDocument.Image().LoadFile(strPath.c_str()), 0);
        CPeListCtrl reference(referenceDocument);
        for (const TreeMenu& menu : TreeMenus()) {
            const TreeMenu* pMenu = &menu;
            const TreeItem hNode = FindNode(menu.m_eKind);
            if (hNode == kTreeNoItem)
                continue;
            int nIndex = -1;
            m_presenter.Tree().GetNodeKind(hNode, nIndex);
            for (const TreeMenuItem& item : pMenu->m_items) {
                if (item.m_eAction == TreeMenuAction::Picture)
                    continue;
                SCOPED_TRACE(item.m_pszText);
                m_window.m_vecMenus.clear();
                RightClick(hNode, item.m_nCommand);
                ASSERT_EQ(m_window.m_vecMenus.size(), 1u);
                EXPECT_EQ(m_window.m_vecMenus[0], pMenu);
                const int nCount = reference.ShowDetailList(menu.m_eKind, nIndex, item.m_nSelector);
                EXPECT_EQ(RowsOf(m_presenter.FieldList()), RowsOf(reference));
                EXPECT_EQ(m_window.m_strStatus, ListCountText(nCount));
                setRun.insert(item.m_nCommand);
            }
        }
    }
    std::set<int> setAll;
    for (const TreeMenu& menu : TreeMenus())
        for (const TreeMenuItem& item : menu.m_items)
            if (item.m_eAction != TreeMenuAction::Picture)
                setAll.insert(item.m_nCommand);
    EXPECT_EQ(setRun, setAll);
    // A command of no menu is not the presenter's.
    EXPECT_FALSE(m_presenter.OnMenuCommand(1));
}

TEST_F(MainDlgPresenterTest, PictureCommandShowsOnlyACheckedPicture) {
    ByteVector icon(40 + 16 * 16 * 4 + 16 * 4);
    PutU32(icon, 0, 40);
    PutU32(icon, 4, 16);
    PutU32(icon, 8, 32);
    PutU16(icon, 12, 1);
    PutU16(icon, 14, 32);
    // A bitmap that claims 4096 x 4096 x 32 and holds 16 pixel bytes.
    ByteVector bitmap(40 + 16);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 4096);
    PutU32(bitmap, 8, 4096);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    CPeBuilder builder;
    AddResourceSection(builder, 0x3000,
                       {{std::uint16_t{2}, std::uint16_t{1}, 0x0409, bitmap},
                        {std::uint16_t{3}, std::uint16_t{1}, 0x0409, icon}});
    const CTempFile image(builder.Build(), ".exe");
    m_presenter.LoadPeFile(image.Path());
    const TreeItem hBitmap = FindNode(NodeKind::ResourceData, 0);
    const TreeItem hIcon = FindNode(NodeKind::ResourceData, 1);
    ASSERT_NE(hIcon, kTreeNoItem);

    RightClick(hBitmap, kCmdShowResourcePicture);
    EXPECT_EQ(m_window.m_vecEnabled, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_window.m_vecPictures.empty());
    EXPECT_EQ(m_window.m_strStatus, kNoPictureText);

    RightClick(hIcon, kCmdShowResourcePicture);
    ASSERT_EQ(m_window.m_vecPictures.size(), 1u);
    EXPECT_EQ(m_window.m_vecPictures[0].first.dwWidth, 16u);
    EXPECT_EQ(m_window.m_vecPictures[0].first.dwHeight, 16u);
    EXPECT_EQ(m_window.m_vecPictures[0].second, "图标\\1\\英语（美国） 0x0409");
    // The picture item is enabled for the icon, greyed out for the bitmap.
    EXPECT_EQ(m_window.m_vecEnabled, (std::vector<bool>{true, true}));
    EXPECT_EQ(m_window.m_strStatusWhileDrawing, "图片 : 16 x 16");
    EXPECT_EQ(m_window.m_strStatus, "图片 : 16 x 16");

    // A picture the window cannot draw says so too.
    m_window.m_bCanDraw = false;
    RightClick(hIcon, kCmdShowResourcePicture);
    EXPECT_EQ(m_window.m_strStatus, kNoPictureText);
    // On another kind of node the command finds no picture.
    m_window.m_hSelected = FindNode(NodeKind::DosHeader);
    EXPECT_TRUE(m_presenter.OnMenuCommand(kCmdShowResourcePicture));
    EXPECT_EQ(m_window.m_strStatus, kNoPictureText);
}

TEST_F(MainDlgPresenterTest, TaskManagerChoiceLoadsTheFileOrCopiesTheModule) {
    m_presenter.OnTaskManager();
    EXPECT_EQ(m_window.m_nTreeShows, 0);

    TaskResult result;
    result.m_nAnalyzeMode = AnalyzeMode::PhysicalFile;
    result.m_strFilePath = FixturePath("exports.dll");
    m_window.m_taskAnswer = result;
    m_presenter.OnTaskManager();
    EXPECT_EQ(m_window.m_strStatus, Success(FixturePath("exports.dll")));
    EXPECT_EQ(m_window.m_strPathField, FixturePath("exports.dll"));
    EXPECT_EQ(m_window.m_vecHistory, std::vector<std::string>{FixturePath("exports.dll")});

    // A copy that fails leaves the history and the path field as they were,
    // and its box has the program's name for a caption.
    result.m_nAnalyzeMode = AnalyzeMode::MemoryImage;
    result.m_dwProcessId = 0xFFFFFFF0;
    result.m_qwImageBase = 0x400000;
    result.m_dwImageSize = 0x1000;
    result.m_strModuleName = "a.dll";
    m_window.m_taskAnswer = result;
    m_presenter.OnTaskManager();
    ASSERT_EQ(m_window.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_window.m_vecBoxes[0].second, "Lumvex");
    EXPECT_EQ(m_window.m_vecBoxes[0].first, m_window.m_strStatus);
    EXPECT_EQ(m_window.m_strTitle, BaseTitle());
    EXPECT_EQ(m_window.m_strPathField, FixturePath("exports.dll"));
    EXPECT_EQ(m_window.m_vecHistory, std::vector<std::string>{FixturePath("exports.dll")});

    m_presenter.OnAbout();
    EXPECT_EQ(m_window.m_nAboutBoxes, 1);
}
