// A module picked in the task manager's lists and copied out of a process that
// laid it out as Wine does shows the same tree, views and detail lists as its
// file, except where the process changed its bytes.

#include "FakeWineProcess.h"
#include "Fixtures.h"
#include "ProcessTesting.h"
#include "SignedImages.h"
#include "TempFile.h"

#include "image/PeImage.h"
#include "taskmgr/TaskManager.h"
#include "taskmgr/TaskRows.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint32_t kPatchedThunk = 0x7B81C0DE;

int FindRow(const CSortListCtrl& list, int nColumn, const std::string& strText) {
    for (int nRow = 0; nRow < list.RowCount(); ++nRow)
        if (list.CellText(nRow, nColumn) == strText)
            return nRow;
    return -1;
}

// One line per tree node and one per cell of every list, each naming where it
// stands, so two images compare line by line.
std::vector<std::string> RenderEverything(CPeListCtrl& list) {
    std::vector<std::string> vecLines;
    CPeTreeContent tree;
    BuildTree(tree, list.GetImage());
    std::vector<std::pair<const PeTreeNode*, std::string>> vecPending{{tree.Root(), ""}};
    while (!vecPending.empty()) {
        auto [pNode, strPlace] = vecPending.back();
        vecPending.pop_back();
        for (int i = 0; i < pNode->ChildCount(); ++i) {
            const PeTreeNode* pChild = pNode->ChildAt(i);
            const std::string strChild = strPlace + "/" + std::to_string(i);
            vecLines.push_back("tree " + strChild + " " + pChild->strText + " kind " +
                               std::to_string(static_cast<int>(pChild->nKind)));
            vecPending.emplace_back(pChild, strChild);
        }
    }
    for (const auto& vecRequests : {ViewRequests(tree), DetailRequests(tree)})
        for (const CListRequest& request : vecRequests) {
            const int nResult = ShowListRequest(list, request);
            const std::string strList =
                (request.bDetail ? "detail " : "view ") + std::to_string(request.nKind) + ":" +
                std::to_string(request.nIndex) + ":" + std::to_string(request.nSelector);
            vecLines.push_back(strList + " result " + std::to_string(nResult));
            for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                vecLines.push_back(strList + " column " + list.ColumnTitle(nColumn));
            for (int nRow = 0; nRow < list.RowCount(); ++nRow)
                for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                    vecLines.push_back(strList + " cell " + std::to_string(nRow) + "," +
                                       std::to_string(nColumn) + " " +
                                       list.CellText(nRow, nColumn));
        }
    return vecLines;
}

// The lines of the copy that differ from the file's; both must have as many.
// The file information is not compared: a copy's is its own by design
// (FileInformationOfACopyIsThatOfTheCopy).
std::vector<std::string> Differences(const std::vector<std::string>& vecFile,
                                     const std::vector<std::string>& vecCopy) {
    EXPECT_EQ(vecFile.size(), vecCopy.size());
    std::vector<std::string> vecDifferent;
    for (std::size_t i = 0; i < vecFile.size() && i < vecCopy.size(); ++i)
        if (vecFile[i] != vecCopy[i] && vecCopy[i].rfind("view 21:", 0) != 0)
            vecDifferent.push_back(vecCopy[i]);
    return vecDifferent;
}

// Picks the module as the user does: its process in the process list, then
// the module in the module list, then "分析 内存镜像"; and copies it.
void CopyModuleThroughTheLists(const CFakeWineProcess& helper, const std::string& strModule,
                               CPeImage& image) {
    CTaskManager task;
    task.OnInitDialog();
    const int nProcess =
        FindRow(task.ProcessList(), kProcessIdColumn, std::to_string(helper.Pid()));
    ASSERT_GE(nProcess, 0);
    task.OnProcessClick(nProcess);
    const int nModule = FindRow(task.ModuleList(), kModuleNameColumn, strModule);
    ASSERT_GE(nModule, 0);
    task.OnModuleRClick(nModule);
    task.OnAnalyzeMemory();
    ASSERT_EQ(task.Result().m_qwImageBase, helper.Base());
    ASSERT_EQ(image.LoadProcessMemory(task.Result().m_dwProcessId, task.Result().m_qwImageBase,
                                      task.Result().m_dwImageSize),
              0);
}

TEST(MemoryImageTest, CopiesShowWhatTheirFilesShow) {
    for (const char* pszFixture : {"hello.exe", "exports.dll", "ordinal.exe", "norelocs.exe"}) {
        SCOPED_TRACE(pszFixture);
        const std::string strPath = RealPath(FixturePath(pszFixture));
        CFakeWineProcess helper(strPath);
        ASSERT_TRUE(helper.IsReady());
        CPeListCtrl copy;
        CopyModuleThroughTheLists(helper, pszFixture, copy.GetImage());
        ASSERT_EQ(copy.GetImage().GetSize(), FixtureFacts(pszFixture).m_dwSizeOfImage);
        CPeListCtrl file;
        ASSERT_EQ(file.GetImage().LoadFile(strPath.c_str()), 0);
        const std::vector<std::string> vecFile = RenderEverything(file);
        ASSERT_GT(vecFile.size(), 100u);
        EXPECT_THAT(Differences(vecFile, RenderEverything(copy)), IsEmpty());
    }
}

// "分析 内存镜像" of a 64-bit module: its section names, 8-byte thunks,
// exports, DIR64 relocations and exception table as its file shows them.
TEST(MemoryImageTest, CopiesOfPe32PlusModulesShowWhatTheirFilesShow) {
    for (const char* pszFixture : {"pe64.exe", "exports64.dll"}) {
        SCOPED_TRACE(pszFixture);
        const std::string strPath = RealPath(FixturePath(pszFixture));
        CFakeWineProcess helper(strPath);
        ASSERT_TRUE(helper.IsReady());
        CPeListCtrl copy;
        CopyModuleThroughTheLists(helper, pszFixture, copy.GetImage());
        CPeListCtrl file;
        ASSERT_EQ(file.GetImage().LoadFile(strPath.c_str()), 0);
        ASSERT_EQ(copy.GetImage().GetSize(), file.GetImage().GetSize());
        std::vector<std::string> names;
        ASSERT_GT(copy.GetImage().GetSectionNames(names), 0);
        EXPECT_EQ(names.front(), ".text");
        const std::vector<std::string> vecFile = RenderEverything(file);
        ASSERT_GT(vecFile.size(), 100u);
        EXPECT_THAT(Differences(vecFile, RenderEverything(copy)), IsEmpty());
    }
}

std::string Hex8(std::uint32_t dwValue) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "0x%08X", dwValue);
    return szText;
}

// The hashes and entropy of a copy are those of the copied image, and it has
// no overlay: the notes say so.
TEST(MemoryImageTest, FileInformationOfACopyIsThatOfTheCopy) {
    const std::string strPath = RealPath(FixturePath("hello.exe"));
    CFakeWineProcess helper(strPath);
    ASSERT_TRUE(helper.IsReady());
    CPeListCtrl copy;
    CopyModuleThroughTheLists(helper, "hello.exe", copy.GetImage());
    const CPeImage& image = copy.GetImage();
    CTempFile copied(ByteVector(image.GetBase(), image.GetBase() + image.GetSize()));
    std::istringstream md5(CommandOutput("md5sum '" + copied.Path() + "'"));
    std::string strMd5;
    md5 >> strMd5;
    ASSERT_EQ(copy.ShowView(21, 2), 10);
    EXPECT_EQ(copy.CellText(0, 3), Hex8(FixtureFacts("hello.exe").m_dwSizeOfImage));
    EXPECT_THAT(copy.CellText(0, 4), HasSubstr("从进程复制的映像"));
    EXPECT_EQ(copy.CellText(1, 3), strMd5);
    EXPECT_EQ(copy.CellText(1, 4), "从进程复制的映像的散列，不是磁盘上文件的");
    // Each section's entropy at its RVA, where the copy holds its data.
    EXPECT_EQ(copy.CellText(5, 0), "-");
    EXPECT_EQ(copy.CellText(5, 1),
              Hex8(FixtureFacts("hello.exe").m_sections.at(0).m_dwVirtualAddress));
    EXPECT_EQ(copy.CellText(9, 4), "从进程复制的模块没有附加数据");
}

TEST(MemoryImageTest, AFilledImportSlotShowsNoHintAndName) {
    const CFixtureFacts& hello = FixtureFacts("hello.exe");
    const std::string strPath = RealPath(FixturePath("hello.exe"));
    char szThunk[16];
    std::snprintf(szThunk, sizeof szThunk, "%X", kPatchedThunk);
    CFakeWineProcess helper(strPath, {"--patch-iat", szThunk});
    ASSERT_TRUE(helper.IsReady());
    CPeListCtrl copy;
    CopyModuleThroughTheLists(helper, "hello.exe", copy.GetImage());
    CPeListCtrl file;
    ASSERT_EQ(file.GetImage().LoadFile(strPath.c_str()), 0);

    // The FirstThunk list of the first DLL, first row: value, hint, name.
    EXPECT_THAT(Differences(RenderEverything(file), RenderEverything(copy)),
                ElementsAre("detail 7:0:1 cell 0,2 0x7B81C0DE", "detail 7:0:1 cell 0,3 -",
                            "detail 7:0:1 cell 0,4 -"));
    // The file's own first thunk has a hint and a name there.
    ASSERT_EQ(file.ShowDetailList(7, 0, 1),
              static_cast<int>(hello.m_imports.at(0).m_functions.size()));
    EXPECT_EQ(file.CellText(0, 4), hello.m_imports.at(0).m_functions.at(0).m_strName);
    // The OriginalFirstThunk list of the copy still names the function.
    ASSERT_GT(copy.ShowDetailList(7, 0, 2), 0);
    EXPECT_EQ(copy.CellText(0, 4), hello.m_imports.at(0).m_functions.at(0).m_strName);
}
} // namespace
