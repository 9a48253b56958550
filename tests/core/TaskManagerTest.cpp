// The task manager without its window: the rows of both lists, the clicks and
// the menu commands, and the choice handed to the main window.

#include "FakeWineProcess.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "ProcessTesting.h"

#include "cmn/memory/process/oxl_Process.h"
#include "image/PeImage.h"
#include "listctrl/ColumnSpec.h"
#include "taskmgr/MemoryAnalysisText.h"
#include "taskmgr/TaskManager.h"
#include "taskmgr/TaskRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::MatchesRegex;

std::vector<std::string> Titles(const CSortListCtrl& list) {
    std::vector<std::string> vecTitles;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        vecTitles.push_back(list.ColumnTitle(nColumn));
    return vecTitles;
}

std::vector<int> Widths(const CSortListCtrl& list) {
    std::vector<int> vecWidths;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        vecWidths.push_back(list.ColumnWidth(nColumn));
    return vecWidths;
}

// One row as a vector, so that a single matcher checks the number of columns, their order and
// their texts together.
std::vector<std::string> Row(const CSortListCtrl& list, int nRow) {
    std::vector<std::string> vecCells;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        vecCells.push_back(list.CellText(nRow, nColumn));
    return vecCells;
}

// The first row whose cell in the column holds the text; -1 when none does.
int FindRow(const CSortListCtrl& list, int nColumn, const std::string& strText) {
    // Rows are searched in the order shown, so an index found here holds only until the list is
    // sorted or filled again.
    for (int nRow = 0; nRow < list.RowCount(); ++nRow)
        if (list.CellText(nRow, nColumn) == strText)
            return nRow;
    return -1;
}

// Keeps the path of every icon asked for, so rows can be matched to theirs.
class CRecordingIconList : public CFileIconList {
public:
    // The index returned is the path's position in m_vecPaths. A path asked for twice gets two
    // entries, which lets the tests expect exactly one entry for each row.
    int AddFileIcon(const std::string& strPath) override {
        m_vecPaths.push_back(strPath);
        return static_cast<int>(m_vecPaths.size()) - 1;
    }
    // Clearing makes the indexes start from 0 again, so icons of an earlier filling cannot be
    // mistaken for those of the present rows.
    void RemoveAllIcons() override { m_vecPaths.clear(); }

    std::vector<std::string> m_vecPaths;
};

// Addresses and sizes are padded to eight hex digits but never cut to eight: 0x00400000 keeps its
// zeros, while 0x100000000 needs nine digits and shows all of them. The process row and the module
// row must agree on this.
TEST(TaskRowsTest, RowTextsKeepEveryDigitOfTheAddress) {
    ProcessEntry process{1234, "a.exe", "/x/a.exe"};
    struct CCase {
        const char* pszName;
        std::uint64_t qwBase;
        std::uint64_t qwSize;
        const char* pszBase;
        const char* pszSize;
    };
    const CCase cases[] = {
        {"low address", 0x00400000, 0x0001A000, "0x00400000", "0x0001A000"},
        {"system DLL", 0x7C800000, 0x000F6000, "0x7C800000", "0x000F6000"},
        {"beyond 32 bits", 0x7F3A12345000, 0x5000, "0x7F3A12345000", "0x00005000"},
        {"just beyond", 0x100000000, 0x1000, "0x100000000", "0x00001000"},
    };
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszName);
        ModuleEntry module;
        module.m_strModule = "a.exe";
        module.m_strExePath = "/x/a.exe";
        module.m_qwBaseAddress = testCase.qwBase;
        module.m_qwSize = testCase.qwSize;
        EXPECT_THAT(ProcessRowTexts(process, &module),
                    ElementsAre("a.exe", "1234", testCase.pszBase, testCase.pszSize, "/x/a.exe"));
        EXPECT_THAT(ModuleRowTexts(module),
                    ElementsAre("a.exe", testCase.pszBase, testCase.pszSize, "/x/a.exe"));
    }
    // A process whose own module is not known.
    EXPECT_THAT(ProcessRowTexts({4294967295u, "kthreadd", ""}, nullptr),
                ElementsAre("kthreadd", "4294967295", "0x00000000", "0x00000000", ""));
}

// The title pads numbers as the lists do, to at least eight hex digits, so a base beyond 32 bits
// stays whole. An empty module name leaves the text ending right after its label.
TEST(MemoryRequestTextTest, WritesTheRequestAsTheTitleShowsIt) {
    EXPECT_EQ(MemoryRequestText(1234, 0x00400000, 0x0001A000, "a.exe"),
              "进程ID: 1234, 地址: 0x00400000, 大小:0x0001A000, 模块名: a.exe");
    EXPECT_EQ(MemoryRequestText(0, 0, 0, ""),
              "进程ID: 0, 地址: 0x00000000, 大小:0x00000000, 模块名: ");
    EXPECT_EQ(MemoryRequestText(77, 0x7F3A12345000, 0xF6000, "kernel32.dll"),
              "进程ID: 77, 地址: 0x7F3A12345000, 大小:0x000F6000, 模块名: kernel32.dll");
}

// Runs without icon lists and without choosing a process; only the columns matter. Titles and
// widths are compared in full, so a column that is added or moved shows up here.
TEST(TaskManagerTest, ColumnsAreSetUpOnceFromTheSpecTexts) {
    CTaskManager task;
    task.OnInitDialog();
    EXPECT_THAT(Titles(task.ProcessList()),
                ElementsAre("进程名", " 进程ID", " 镜像基址", " 镜像大小", " 主文件路径"));
    EXPECT_THAT(Widths(task.ProcessList()), ElementsAre(120, 60, 80, 80, 300));
    EXPECT_THAT(Titles(task.ModuleList()),
                ElementsAre("模块名", " 镜像基址", " 镜像大小", " 模块路径"));
    EXPECT_THAT(Widths(task.ModuleList()), ElementsAre(120, 80, 80, 300));
    // Opening again does not append a second set of columns.
    task.InitLists();
    EXPECT_EQ(task.ProcessList().ColumnCount(), 5);
    EXPECT_EQ(task.ModuleList().ColumnCount(), 4);
}

// Runs the task manager against a real helper process that has hello.exe in its memory. The
// members depend on their order: the path is needed to start the helper, and the icon lists come
// before m_task, which is given pointers to them, so they also outlive it.
class TaskManagerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper has to be up before OnInitDialog, which reads the process list; its row is
        // looked up straight afterwards, without a refresh.
        ASSERT_TRUE(m_helper.IsReady());
        m_task.OnInitDialog();
        m_nHelperRow =
            FindRow(m_task.ProcessList(), kProcessIdColumn, std::to_string(m_helper.Pid()));
        ASSERT_GE(m_nHelperRow, 0);
    }

    // The helper's module row after a click on its process.
    int ClickHelperAndFindModule() {
        // The click fills the module list, so the row returned belongs to that filling and is -1
        // if hello.exe is not among the modules.
        m_task.OnProcessClick(m_nHelperRow);
        return FindRow(m_task.ModuleList(), kModuleNameColumn, "hello.exe");
    }

    const CFixtureFacts& m_hello = FixtureFacts("hello.exe");
    // Resolved to the real path because the tests compare it with the path cells for exact
    // equality.
    std::string m_strHelloPath = RealPath(FixturePath("hello.exe"));
    CFakeWineProcess m_helper{m_strHelloPath, {"--patch-iat", "7B81C0DE"}};
    CRecordingIconList m_processIcons;
    CRecordingIconList m_moduleIcons;
    CTaskManager m_task{&m_processIcons, &m_moduleIcons};
    int m_nHelperRow = -1;
};

// The helper's row carries the base and size of hello.exe, taken from its own module, not those of
// the program that hosts it.
TEST_F(TaskManagerProcessTest, OpeningListsEveryProcessWithItsOwnModule) {
    EXPECT_THAT(Row(m_task.ProcessList(), m_nHelperRow),
                ElementsAre("hello.exe", std::to_string(m_helper.Pid()), Hex(m_helper.Base()),
                            Hex(m_hello.m_dwSizeOfImage), m_strHelloPath));
    // This test program is an ordinary Linux process and must be listed too.
    EXPECT_GE(FindRow(m_task.ProcessList(), kProcessIdColumn, std::to_string(getpid())), 0);
    EXPECT_EQ(m_task.ProcessCount(), m_task.ProcessList().RowCount());
    // 0 is the result of a successful listing; the tests of an exited process below expect -1.
    EXPECT_EQ(m_task.ProcessListResult(), 0);
    // Nothing is clicked yet.
    EXPECT_EQ(m_task.ModuleList().RowCount(), 0);
    EXPECT_EQ(m_task.ModuleCount(), 0);
    // Before the first right click the commands refer to the process list.
    EXPECT_EQ(m_task.MenuList(), kProcessMenuList);
}

TEST_F(TaskManagerProcessTest, EveryRowShowsTheIconOfItsOwnFile) {
    // Follows each row's image index to the path its icon was asked for and compares that with the
    // row's path cell. A failed ASSERT leaves only the lambda, so the test itself goes on to its
    // later steps.
    auto checkRows = [](const CSortListCtrl& list, const CRecordingIconList& icons, int nPath) {
        ASSERT_EQ(icons.m_vecPaths.size(), static_cast<std::size_t>(list.RowCount()));
        for (int nRow = 0; nRow < list.RowCount(); ++nRow) {
            const int nImage = list.RowImage(nRow);
            ASSERT_GE(nImage, 0);
            // A file that is gone is said so after its path; the icon is the path's.
            const std::string& strIconPath = icons.m_vecPaths.at(static_cast<std::size_t>(nImage));
            const std::string& strCell = list.CellText(nRow, nPath);
            EXPECT_TRUE(strCell == strIconPath || strCell == strIconPath + " (文件已删除)")
                << strCell;
        }
    };
    checkRows(m_task.ProcessList(), m_processIcons, kProcessPathColumn);
    ASSERT_GE(ClickHelperAndFindModule(), 0);
    checkRows(m_task.ModuleList(), m_moduleIcons, kModulePathColumn);
    // Refilling starts the icons afresh instead of piling them up.
    m_task.OnProcessRClick(m_nHelperRow);
    // OnRefresh acts on the list whose menu was opened last, so the right click before it is what
    // makes this a refill of the process list.
    m_task.OnRefresh();
    checkRows(m_task.ProcessList(), m_processIcons, kProcessPathColumn);
    m_task.OnProcessClick(m_nHelperRow);
    checkRows(m_task.ModuleList(), m_moduleIcons, kModulePathColumn);
}

TEST_F(TaskManagerProcessTest, ClickingAProcessListsItsModules) {
    const int nModule = ClickHelperAndFindModule();
    ASSERT_GE(nModule, 0);
    EXPECT_THAT(Row(m_task.ModuleList(), nModule),
                ElementsAre("hello.exe", Hex(m_helper.Base()), Hex(m_hello.m_dwSizeOfImage),
                            m_strHelloPath));
    // The click alone already puts the process id into the result; no command is needed for that.
    EXPECT_EQ(m_task.Result().m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(m_task.ModuleCount(), m_task.ModuleList().RowCount());
    EXPECT_GT(m_task.ModuleCount(), 1); // the helper's own ELF file and its libraries too

    // A click below the rows chooses no process.
    m_task.OnProcessClick(-1);
    // A click on no row takes back the earlier choice: the id returns to 0 and the module list is
    // emptied, instead of both staying at the last process.
    EXPECT_EQ(m_task.Result().m_dwProcessId, 0u);
    EXPECT_EQ(m_task.ModuleList().RowCount(), 0);
    EXPECT_EQ(m_task.ModuleCount(), 0);
}

// The base must travel from the kernel to the result without losing its upper half. The process id
// comes from the click, while base, size and name come from the module row the menu was opened on.
TEST_F(TaskManagerProcessTest, AnalyzingAModuleHandsOverItsWholeBase) {
    const int nModule = ClickHelperAndFindModule();
    ASSERT_GE(nModule, 0);
    // Below 4 GiB a base cut to 32 bits would still compare equal and the test would prove
    // nothing, so a high address is required first.
    ASSERT_GT(m_helper.Base(), 0xFFFFFFFFu) << "the kernel placed the image low";
    m_task.OnModuleRClick(nModule);
    m_task.OnAnalyzeMemory();

    const TaskResult& result = m_task.Result();
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    EXPECT_EQ(result.m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(result.m_qwImageBase, m_helper.Base());
    EXPECT_EQ(result.m_dwImageSize, m_hello.m_dwSizeOfImage);
    EXPECT_EQ(result.m_strModuleName, "hello.exe");
    // The values are then used as they stand to read the image from the helper's memory, which
    // shows that they fit together and not merely that each equals its expected number.
    CPeImage image;
    EXPECT_EQ(
        image.LoadProcessMemory(result.m_dwProcessId, result.m_qwImageBase, result.m_dwImageSize),
        0);
}

// Both lists share the same commands, and the last right click decides which row they read. The
// menus are opened in both orders so that neither list can win just by being looked at first.
TEST_F(TaskManagerProcessTest, CommandsActOnTheListOfTheLastMenu) {
    const int nModule = ClickHelperAndFindModule();
    ASSERT_GE(nModule, 0);
    // The module list's menu first, then the process list's: the process row wins.
    m_task.OnModuleRClick(nModule);
    EXPECT_EQ(m_task.MenuList(), kModuleMenuList);
    m_task.OnProcessRClick(m_nHelperRow);
    EXPECT_EQ(m_task.MenuList(), kProcessMenuList);
    EXPECT_EQ(m_task.MenuItem(), m_nHelperRow);
    m_task.OnAnalyzeFile();
    EXPECT_EQ(m_task.Result().m_nAnalyzeMode, AnalyzeMode::PhysicalFile);
    EXPECT_EQ(m_task.Result().m_strModuleName, "hello.exe");
    EXPECT_EQ(m_task.Result().m_strFilePath, m_strHelloPath);

    m_task.OnModuleRClick(nModule);
    m_task.OnAnalyzeFile();
    // The path is the same as from the process row because the module chosen is the process's own
    // main image.
    EXPECT_EQ(m_task.Result().m_strFilePath, m_strHelloPath);
    m_task.OnProcessRClick(m_nHelperRow);
    m_task.OnAnalyzeMemory();
    EXPECT_EQ(m_task.Result().m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    // Analysing from a process row hands over the base and size of its main module, with no module
    // row chosen.
    EXPECT_EQ(m_task.Result().m_qwImageBase, m_helper.Base());
    EXPECT_EQ(m_task.Result().m_dwImageSize, m_hello.m_dwSizeOfImage);
}

// Refreshing the processes must not touch the modules on show, even when the process they belong
// to has gone in the meantime.
TEST_F(TaskManagerProcessTest, RefreshFromTheProcessListLeavesTheModulesAsShown) {
    m_task.OnProcessRClick(m_nHelperRow);
    // A right click also chooses the process, just as a left click does, so the module list is
    // filled without a separate OnProcessClick.
    const int nModules = m_task.ModuleCount();
    ASSERT_GT(nModules, 0);
    const std::uint32_t dwProcessId = m_helper.Pid();
    m_helper.Stop();

    m_task.OnRefresh();
    // The missing row proves that the process list was really read again; without it, the
    // unchanged module list below would say little.
    EXPECT_EQ(FindRow(m_task.ProcessList(), kProcessIdColumn, std::to_string(dwProcessId)), -1);
    EXPECT_EQ(m_task.ProcessCount(), m_task.ProcessList().RowCount());
    EXPECT_EQ(m_task.ModuleCount(), nModules);
    EXPECT_EQ(m_task.ModuleList().RowCount(), nModules);
    // The result still names the stopped process, matching the modules that remain on show.
    EXPECT_EQ(m_task.Result().m_dwProcessId, dwProcessId);
}

// The opposite case: with the module menu opened last, only the modules are read again. The helper
// has exited by then, so the reading fails and leaves an empty list instead of the old rows.
TEST_F(TaskManagerProcessTest, RefreshFromTheModuleListRereadsTheSameProcess) {
    const int nModule = ClickHelperAndFindModule();
    ASSERT_GE(nModule, 0);
    const int nProcesses = m_task.ProcessCount();
    const std::uint32_t dwProcessId = m_helper.Pid();
    m_task.OnModuleRClick(nModule);
    m_helper.Stop();

    // The capture starts after the clicks, so the one line expected below belongs to the refresh
    // alone.
    CLogCapture log;
    m_task.OnRefresh();
    EXPECT_EQ(m_task.ModuleList().RowCount(), 0);
    EXPECT_EQ(m_task.ModuleCount(), 0);
    // The -1 tells a failed reading from a process that merely lists nothing, since the count is 0
    // in either case.
    EXPECT_EQ(m_task.ModuleListResult(), -1);
    EXPECT_THAT(log.Lines(), ElementsAre(MatchesRegex(".*In GetModEntryList\\.\t\t"
                                                      "CreateToolhelp32Snapshot failed! pid = " +
                                                      std::to_string(dwProcessId))));
    // The process list is the one read at opening.
    EXPECT_EQ(m_task.ProcessCount(), nProcesses);
    // The stopped helper is still shown, as the process list was not refreshed.
    EXPECT_GE(FindRow(m_task.ProcessList(), kProcessIdColumn, std::to_string(dwProcessId)), 0);
}

// After sorting, a row's position no longer matches the order in which it was added. Each command
// must therefore take the row as shown, or it would hand over the data of a different module.
TEST_F(TaskManagerProcessTest, TheRightClickedRowIsTheOneActedOnInASortedList) {
    const int nModule = ClickHelperAndFindModule();
    ASSERT_GE(nModule, 0);
    CSortListCtrl& modules = m_task.ModuleList();
    ASSERT_GT(modules.RowCount(), 2);
    // Descending by path, so the rows move from where they were added.
    modules.OnColumnClick(kModulePathColumn);
    // The first click on a column sorts ascending and the second turns it round, which the
    // assertion below confirms before the rows are used.
    modules.OnColumnClick(kModulePathColumn);
    ASSERT_FALSE(modules.IsSortAscending());
    const int nSorted = FindRow(modules, kModuleNameColumn, "hello.exe");
    ASSERT_GE(nSorted, 0);
    // Every row is tried, since a single one could keep its old position after sorting and pass by
    // chance. The expected values are read from the cells on show.
    for (int nRow = 0; nRow < modules.RowCount(); ++nRow) {
        SCOPED_TRACE(nRow);
        m_task.OnModuleRClick(nRow);
        m_task.OnAnalyzeMemory();
        EXPECT_EQ(m_task.Result().m_strModuleName, modules.CellText(nRow, kModuleNameColumn));
        EXPECT_EQ(Hex(m_task.Result().m_qwImageBase), modules.CellText(nRow, kModuleBaseColumn));
    }

    CSortListCtrl& processes = m_task.ProcessList();
    processes.OnColumnClick(kProcessIdColumn);
    processes.OnColumnClick(kProcessIdColumn);
    // The helper's row is looked up again because m_nHelperRow was found before this sort.
    const int nHelper = FindRow(processes, kProcessIdColumn, std::to_string(m_helper.Pid()));
    ASSERT_GE(nHelper, 0);
    m_task.OnProcessRClick(nHelper);
    m_task.OnAnalyzeMemory();
    EXPECT_EQ(m_task.Result().m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(m_task.Result().m_strModuleName, "hello.exe");
    EXPECT_EQ(m_task.Result().m_qwImageBase, m_helper.Base());
}

// A menu can be opened below the last row, which gives row -1. The commands still run then and
// read the cells as empty texts and zeros.
TEST_F(TaskManagerProcessTest, BelowTheRowsTheCommandsReadEmptyCells) {
    ASSERT_GE(ClickHelperAndFindModule(), 0);
    m_task.OnModuleRClick(-1);
    m_task.OnAnalyzeMemory();
    // Choosing no module does not drop the process: only base, size and name are emptied, and the
    // id stays that of the process clicked before.
    EXPECT_EQ(m_task.Result().m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(m_task.Result().m_qwImageBase, 0u);
    EXPECT_EQ(m_task.Result().m_dwImageSize, 0u);
    EXPECT_EQ(m_task.Result().m_strModuleName, "");

    // Below the process rows the click part chooses no process either.
    m_task.OnProcessRClick(-1);
    EXPECT_EQ(m_task.MenuItem(), -1);
    EXPECT_EQ(m_task.Result().m_dwProcessId, 0u);
    EXPECT_EQ(m_task.ModuleList().RowCount(), 0);
    // The command still sets its mode with no row chosen, so the mode alone does not tell that the
    // result names a file; the path must be looked at too.
    m_task.OnAnalyzeFile();
    EXPECT_EQ(m_task.Result().m_nAnalyzeMode, AnalyzeMode::PhysicalFile);
    EXPECT_EQ(m_task.Result().m_strFilePath, "");
    EXPECT_EQ(m_task.Result().m_strModuleName, "");
}

// A process click changes the process id and nothing else. The mode stands at MemoryImage from the
// start, so it does not show that a command was given; base, size and names stay empty until one
// is.
TEST_F(TaskManagerProcessTest, ResultKeepsItsFirstValuesUntilACommand) {
    m_task.OnProcessClick(m_nHelperRow);
    const TaskResult& result = m_task.Result();
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    EXPECT_EQ(result.m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(result.m_qwImageBase, 0u);
    EXPECT_EQ(result.m_dwImageSize, 0u);
    EXPECT_EQ(result.m_strModuleName, "");
    EXPECT_EQ(result.m_strFilePath, "");
}

// The process list may be older than the processes in it, so an id can be gone by the time its
// modules are asked for. That ends in an empty list, a result of -1 and a single log line.
TEST(TaskManagerExitedTest, AProcessThatHasExitedListsNoModules) {
    const std::uint32_t dwGone = ExitedProcessId();
    CTaskManager task;
    task.OnInitDialog();
    CLogCapture log;
    task.ShowModulesOf(dwGone);
    EXPECT_EQ(task.ModuleCount(), 0);
    EXPECT_EQ(task.ModuleList().RowCount(), 0);
    EXPECT_EQ(task.ModuleListResult(), -1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Process id 0 is never asked for.
    task.ShowModulesOf(0);
    EXPECT_EQ(task.ModuleCount(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}
} // namespace
