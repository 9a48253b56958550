// The About box's texts and addresses, and the task manager finding the test
// target, listing its modules and handing a module's memory to the viewer.

#include "LumvexVersion.h"
#include "MainDlgFixture.h"

#include "app/ProductInfo.h"
#include "taskmgr/TaskRows.h"
#include "win32/WindowText.h"

#include "TargetProcess.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string strText) {
    // tolower is undefined for negative values, which bytes of UTF-8 text can be as plain char,
    // hence the unsigned parameter.
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return strText;
}

// The row whose column holds the text, compared without case; -1 when none.
int FindRow(HWND hList, int nColumn, const std::string& strText) {
    for (int nRow = 0; nRow < ListView_GetItemCount(hList); ++nRow)
        if (Lower(ListCellText(hList, nRow, nColumn)) == Lower(strText))
            return nRow;
    // Callers assert that the row is at least 0 before they use it.
    return -1;
}
} // namespace

TEST(AboutDlgTest, ShowsTheProductAndOpensOnlyWebAndMailAddresses) {
    CTestAboutDlg dlg;
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDOK));
    EXPECT_EQ(GetWindowTextUtf8(dlg.GetDlgItem(IDC_EDIT_PRODUCT)), "Lumvex");
    EXPECT_EQ(GetWindowTextUtf8(dlg.GetDlgItem(IDC_EDIT_VERSION)), LUMVEX_VERSION);
    EXPECT_EQ(GetWindowTextUtf8(dlg.GetDlgItem(IDC_TEXT_MOTTO)), product::kMotto);
    EXPECT_EQ(GetWindowTextUtf8(dlg.GetDlgItem(IDC_BTN_WEBPAGE)), product::kWebPage);
    ::SendMessageW(dlg.GetDlgItem(IDC_BTN_WEBPAGE), BM_CLICK, 0, 0);
    ::SendMessageW(dlg.GetDlgItem(IDC_BTN_MAIL), BM_CLICK, 0, 0);
    EXPECT_EQ(dlg.m_vecOpened,
              (std::vector<std::string>{product::kWebPage,
                                        std::string("mailto:") + product::kMailAddress}));
    ::SendMessageW(dlg.GetDlgItem(IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(dlg.IsEnded());
}

// Gives each test its own running target and its own task dialog. The target is declared before
// the dialog, so it is started first and, as members are destroyed in reverse order, ended last.
class TaskDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests never ask for a refresh, so the target has to be running before the dialog
        // lists the processes. A failed assertion in SetUp also keeps the test body from running.
        ASSERT_TRUE(m_target.IsRunning());
        ASSERT_NE(m_dlg.Create(nullptr), nullptr);
        ::ShowWindow(m_dlg.GetSafeHwnd(), SW_SHOW);
        PumpMessages();
    }

    HWND ProcessList() const { return m_dlg.GetDlgItem(IDC_LIST_PROCESS); }
    HWND ModuleList() const { return m_dlg.GetDlgItem(IDC_LIST_MODULE); }
    std::string CountText(int nId) const { return GetWindowTextUtf8(m_dlg.GetDlgItem(nId)); }
    // Searches by process id and not by name, since another copy of the target may be running at
    // the same time.
    int TargetRow() const {
        return FindRow(ProcessList(), kProcessIdColumn, std::to_string(m_target.ProcessId()));
    }

    CTargetProcess m_target;
    CTestTaskDlg m_dlg;
};

// The number of processes depends on the machine, so the count fields and icon lists are checked
// against the rows the lists really hold.
TEST_F(TaskDlgTest, ListsTheTargetWithIconsAndItsModulesOnAClick) {
    const int nProcesses = ListView_GetItemCount(ProcessList());
    EXPECT_EQ(CountText(IDC_EDIT_PROCESS_COUNT), std::to_string(nProcesses));
    EXPECT_EQ(CountText(IDC_EDIT_MODULE_COUNT), "0");
    EXPECT_EQ(
        ListHeadings(ProcessList()),
        (std::vector<std::string>{"进程名", " 进程ID", " 镜像基址", " 镜像大小", " 主文件路径"}));
    HIMAGELIST hIcons = ListView_GetImageList(ProcessList(), LVSIL_SMALL);
    EXPECT_EQ(ImageList_GetImageCount(hIcons), nProcesses);

    const int nRow = TargetRow();
    ASSERT_GE(nRow, 0);
    EXPECT_EQ(Lower(ListCellText(ProcessList(), nRow, kProcessNameColumn)),
              "lumvex_test_target.exe");
    // The module count was "0" until now; this click on the target's row is what fills the module
    // list.
    SendItemNotify(m_dlg.GetSafeHwnd(), ProcessList(), NM_CLICK, nRow, 0);
    const int nModules = ListView_GetItemCount(ModuleList());
    EXPECT_EQ(CountText(IDC_EDIT_MODULE_COUNT), std::to_string(nModules));
    EXPECT_GE(FindRow(ModuleList(), kModuleNameColumn, LUMVEX_TEST_TARGET_DLL_NAME), 0);
    // The image list is fetched after the click, and must hold one icon for each module row.
    EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(ModuleList(), LVSIL_SMALL)), nModules);
}

TEST_F(TaskDlgTest, MenuOnAModuleCopiesItsMemoryIntoTheViewer) {
    const int nRow = TargetRow();
    ASSERT_GE(nRow, 0);
    SendItemNotify(m_dlg.GetSafeHwnd(), ProcessList(), NM_CLICK, nRow, 0);
    const int nModule = FindRow(ModuleList(), kModuleNameColumn, LUMVEX_TEST_TARGET_DLL_NAME);
    ASSERT_GE(nModule, 0);
    const std::string strBase = ListCellText(ModuleList(), nModule, kModuleBaseColumn);
    m_dlg.m_nMenuAnswer = ID_TASK_ANALYZE_MEMORY;
    SendItemNotify(m_dlg.GetSafeHwnd(), ModuleList(), NM_RCLICK, nModule, 0);
    ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecMenus[0], (MenuItemList{{"刷新", ID_TASK_REFRESH},
                                                 {"", 0},
                                                 {"分析 物理文件", ID_TASK_ANALYZE_FILE},
                                                 {"分析 内存镜像", ID_TASK_ANALYZE_MEMORY}}));
    ASSERT_TRUE(m_dlg.IsEnded());
    EXPECT_EQ(m_dlg.DialogResult(), IDOK);
    const TaskResult& result = m_dlg.Result();
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    EXPECT_EQ(result.m_dwProcessId, m_target.ProcessId());

    // The main window copies the module and shows it like a file.
    CTestLumvexDlg main;
    ASSERT_NE(main.Create(nullptr), nullptr);
    main.m_taskAnswer = result;
    ::SendMessageW(main.GetDlgItem(IDC_BTN_TASKMGR), BM_CLICK, 0, 0);
    EXPECT_TRUE(main.m_vecBoxes.empty());
    EXPECT_TRUE(main.Document().Image().IsLoaded());
    const std::string strTitle = GetWindowTextUtf8(main.GetSafeHwnd());
    EXPECT_EQ(strTitle.rfind("Lumvex " LUMVEX_VERSION " [进程ID: " +
                                 std::to_string(m_target.ProcessId()) + ", 地址: " + strBase + ", ",
                             0),
              0u)
        << strTitle;
    EXPECT_NE(main.StatusText().find("!!!!分析内存成功!!!!"), std::string::npos);
    EXPECT_GT(TreeView_GetCount(main.GetDlgItem(IDC_TREE_PE)), 0u);
}

TEST_F(TaskDlgTest, AnalyzeFileOnTheProcessHandsItsPathToTheLoadFlow) {
    const int nRow = TargetRow();
    ASSERT_GE(nRow, 0);
    m_dlg.m_nMenuAnswer = ID_TASK_ANALYZE_FILE;
    SendItemNotify(m_dlg.GetSafeHwnd(), ProcessList(), NM_RCLICK, nRow, 0);
    ASSERT_TRUE(m_dlg.IsEnded());
    const TaskResult& result = m_dlg.Result();
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::PhysicalFile);
    EXPECT_EQ(Lower(result.m_strModuleName), "lumvex_test_target.exe");
    EXPECT_FALSE(result.m_strFilePath.empty());

    CTestLumvexDlg main;
    ASSERT_NE(main.Create(nullptr), nullptr);
    main.m_taskAnswer = result;
    ::SendMessageW(main.GetDlgItem(IDC_BTN_TASKMGR), BM_CLICK, 0, 0);
    EXPECT_EQ(main.PathText(), result.m_strFilePath);
    EXPECT_EQ(GetWindowTextUtf8(main.GetSafeHwnd()),
              "Lumvex " LUMVEX_VERSION " [" + result.m_strFilePath + "]");
}

TEST_F(TaskDlgTest, EnterEndsWithTheInitialResultWhichTheViewerRefuses) {
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_dlg.IsEnded());
    CTestLumvexDlg main;
    ASSERT_NE(main.Create(nullptr), nullptr);
    main.m_taskAnswer = m_dlg.Result();
    ::SendMessageW(main.GetDlgItem(IDC_BTN_TASKMGR), BM_CLICK, 0, 0);
    ASSERT_EQ(main.m_vecBoxes.size(), 1u);
    EXPECT_EQ(main.m_vecBoxes[0].m_strText,
              "进程ID: 0, 地址: 0x00000000, 大小:0x00000000, 模块名: !!!!分析内存失败!!!!");
    EXPECT_EQ(GetWindowTextUtf8(main.GetSafeHwnd()), "Lumvex " LUMVEX_VERSION);
}
