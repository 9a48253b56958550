// A list that a walk limit cut says so: a trace line in the log, and a last
// row in the list (a last node in the tree for the DLLs and the blocks) that
// names where the list stops and how many entries the directory claims.

#include "AddressSpace.h"
#include "BrokenImages.h"
#include "DumpRun.h"
#include "LogCapture.h"
#include "PeBuilder.h"
#include "TempFile.h"

#include "image/WalkLimits.h"
#include "views/DetailSelector.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The part of a notice between its two numbers, so HasCutMark and TreeHasCutMark find a notice
// whatever the limit and the claim. It has to follow the wording of the notices: if it drifted,
// the last test would find nothing and pass without checking.
constexpr const char* kCutMark = "处截断，目录声明";

// Looks an image up by its name. The result refers into the container that BrokenImages() hands
// out, so that container has to outlive this call.
const CBrokenImage& FindImage(const std::string& strName) {
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_strName == strName)
            return image;
    // A name in a case table that matches no image ends its test with the name as the message,
    // instead of passing unnoticed.
    throw std::out_of_range(strName);
}

// Compares whole lines, so an expected trace must spell out the list's name in front and the
// limit's name in parentheses, not just the notice between them.
bool Logged(const CLogCapture& log, const std::string& strLine) {
    const std::vector<std::string>& lines = log.Lines();
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

// ASSERT_EQ needs a function returning void and leaves only this helper. After a failed load the
// calling test is marked as failed but still runs on.
void LoadBytes(CPeDocument& document, const ByteVector& bytes) {
    ASSERT_EQ(document.Image().LoadFileBytes(bytes.data(), bytes.size()), 0);
}

// --- detail lists ----------------------------------------------------------------

struct CListCut {
    // Also becomes the test's name, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* pszImage;
    CListRequest request;
    // Entries in front of the notice; the list has one row more than this.
    int nEntries;
    const char* pszNotice;
    // The complete log line, as Logged() compares it.
    const char* pszTrace;
};

class DetailListCut : public testing::TestWithParam<CListCut> {};

// Shows one list of a broken image and checks the three places a cut must appear: the returned
// count, the extra last row and the log.
TEST_P(DetailListCut, EndsInARowThatSaysWhereAndHowManyTheDirectoryClaims) {
    const CListCut& c = GetParam();
    // Asked before anything is loaded, because an image of 4 GiB cannot be mapped at all in a
    // 32-bit process.
    if (!FitsAddressSpace(FindImage(c.pszImage).Bytes()))
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    // Declared ahead of the load and the list, so it captures what either of them logs.
    CLogCapture log;
    CPeDocument document;
    CPeListCtrl list{document};
    LoadBytes(document, FindImage(c.pszImage).Bytes());

    // The result counts the entries; the notice is one row more, after them.
    EXPECT_EQ(ShowListRequest(list, c.request), c.nEntries);
    // Fatal on a mismatch, since the checks below read the row at RowCount() - 1 and would
    // otherwise look at an ordinary entry or at no row.
    ASSERT_EQ(list.RowCount(), c.nEntries + 1);
    const int nLast = list.RowCount() - 1;
    // Stops one short of the last column: in a list of five columns, 0 to 3 must be empty and 4
    // holds the notice.
    for (int nColumn = 0; nColumn + 1 < list.ColumnCount(); ++nColumn)
        EXPECT_EQ(list.CellText(nLast, nColumn), "") << nColumn;
    EXPECT_EQ(list.CellText(nLast, list.ColumnCount() - 1), c.pszNotice);
    EXPECT_TRUE(Logged(log, c.pszTrace)) << testing::PrintToString(log.Lines());
}

// The entry counts come from walk_limits, but the notices spell the numbers out, so changing a
// limit means changing these texts too. The claims are what the headers say: 4294967295 is the
// largest 32-bit count, and 1073741819 relocation entries of 2 bytes plus the 8-byte block header
// come to 2147483646 bytes.
INSTANTIATE_TEST_SUITE_P(
    BrokenImages, DetailListCut,
    testing::Values(CListCut{"ExportCountsMaxInImageOf4GiB",
                             {true, NodeKind::ExportDirectory, 0, kNoDetailSelector},
                             static_cast<int>(walk_limits::kMaxExportFunctions),
                             "列表在 65536 项处截断，目录声明 4294967295 项",
                             "AddressOfFunctions: 列表在 65536 项处截断，目录声明 4294967295 项 "
                             "(walk_limits::kMaxExportFunctions)"},
                    CListCut{"RelocationSizeOfBlockMaxInImageOf4GiB",
                             {true, NodeKind::RelocationBlock, 0, kNoDetailSelector},
                             static_cast<int>(walk_limits::kMaxRelocationEntries),
                             "列表在 65536 项处截断，目录声明 1073741819 项",
                             "relocation entries: 列表在 65536 项处截断，目录声明 1073741819 项 "
                             "(walk_limits::kMaxRelocationEntries)"}),
    [](const testing::TestParamInfo<CListCut>& caseInfo) {
        return std::string(caseInfo.param.pszImage);
    });

// Thunk arrays end at their zero, so what they claim is counted up to it.
TEST(ThunkListCut, OneEntryPastTheLimitIsCutAndTheLimitItselfIsNot) {
    // 65536 thunks must be listed whole, 65537 must be cut after 65536.
    for (std::uint32_t dwThunks : {walk_limits::kMaxThunks, walk_limits::kMaxThunks + 1}) {
        SCOPED_TRACE(dwThunks);
        // Imports by ordinal carry no names, so the separate limit on a directory's name bytes
        // cannot cut the list before the thunk limit does.
        std::vector<CImportFunction> functions(dwThunks, CImportFunction::ByOrdinal(7));
        CPeBuilder builder;
        builder.AddImportSection(0x1000, {{"MANY.dll", functions}});
        // A new capture for each length, so that a line logged in one pass cannot answer for the
        // other.
        CLogCapture log;
        CPeDocument document;
        CPeListCtrl list{document};
        LoadBytes(document, builder.Build());
        for (ThunkSelector eSelector :
             {ThunkSelector::FirstThunk, ThunkSelector::OriginalFirstThunk}) {
            const int nKind = static_cast<int>(NodeKind::ImportDescriptor);
            EXPECT_EQ(
                list.ShowDetailList(static_cast<NodeKind>(nKind), 0, static_cast<int>(eSelector)),
                static_cast<int>(walk_limits::kMaxThunks));
            const bool bCut = dwThunks > walk_limits::kMaxThunks;
            // The row count alone cannot tell a notice from a 65537th entry: with 65537 thunks
            // both would give 65537 rows. The text of the last row, checked next, decides.
            ASSERT_EQ(list.RowCount(), static_cast<int>(walk_limits::kMaxThunks) + (bCut ? 1 : 0));
            const std::string strLast = list.CellText(list.RowCount() - 1, 4);
            // Comparing with bCut tests both directions: the notice must be there past the limit
            // and must be absent at the limit.
            EXPECT_EQ(strLast == "列表在 65536 项处截断，目录声明 65537 项", bCut) << strLast;
        }
        EXPECT_EQ(Logged(log, "thunk array: 列表在 65536 项处截断，目录声明 65537 项 "
                              "(walk_limits::kMaxThunks)"),
                  dwThunks > walk_limits::kMaxThunks);
    }
}

// --- the tree's lists --------------------------------------------------------------

const PeTreeNode* GroupNamed(const CPeTreeContent& tree, const std::string& strText) {
    // The groups hang under the root's second child. If that is null the loop does not run and the
    // result is null, which the caller has to check.
    const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
    for (int i = 0; pDetails != nullptr && i < pDetails->ChildCount(); ++i)
        if (pDetails->ChildAt(i)->strText == strText)
            return pDetails->ChildAt(i);
    return nullptr;
}

// A chain of header-only blocks one longer than the limit.
ByteVector BlocksPastTheLimit() {
    // 1048577 blocks of 8 header bytes each, about 8 MiB of directory.
    std::vector<CRelocationBlock> blocks(walk_limits::kMaxRelocationBlocks + 1);
    for (CRelocationBlock& block : blocks)
        block.m_dwVirtualAddress = 0x1000;
    CPeBuilder builder;
    builder.AddRelocationSection(0x1000, blocks);
    return builder.Build();
}

struct CTreeCut {
    const char* pszName;
    // A function instead of the bytes, so the image is made when its test runs and not while the
    // cases are being registered. Lambdas without captures convert to this pointer.
    ByteVector (*pfnMake)();
    const char* pszGroup;
    // Real nodes in the group, and therefore also the child index of the notice.
    int nListed;
    const char* pszNotice;
    const char* pszTrace;
};

class TreeListCut : public testing::TestWithParam<CTreeCut> {};

// The tree's counterpart of DetailListCut: the notice is a last child of the group instead of a
// last row.
TEST_P(TreeListCut, EndsInANodeWithoutAViewThatSaysSo) {
    const CTreeCut& c = GetParam();
    CLogCapture log;
    CPeDocument document;
    CPeListCtrl list{document};
    LoadBytes(document, c.pfnMake());
    CPeTreeContent tree;
    // Built twice on purpose: a trace written per build rather than per walk would then be counted
    // twice at the end.
    BuildTree(tree, document.Image());
    BuildTree(tree, document.Image());

    const PeTreeNode* pGroup = GroupNamed(tree, c.pszGroup);
    ASSERT_NE(pGroup, nullptr);
    // Must hold before the children at nListed and nListed - 1 are read below.
    ASSERT_EQ(pGroup->ChildCount(), c.nListed + 1);
    const PeTreeNode* pNotice = pGroup->ChildAt(c.nListed);
    EXPECT_EQ(pNotice->strText, c.pszNotice);
    // The notice has the kind of a plain group, while the last real entry in front of it must have
    // another kind.
    EXPECT_EQ(pNotice->nKind, NodeKind::Group);
    EXPECT_NE(pGroup->ChildAt(c.nListed - 1)->nKind, NodeKind::Group);
    // Written once, when the list is walked, however often the tree asks.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), std::string(c.pszTrace)), 1)
        << testing::PrintToString(log.Lines());
}

// Both claims are exactly one past the limit, 65537 against 65536 and 1048577 against 1048576, so
// these cases also show that the cut comes at the very first entry too many.
INSTANTIATE_TEST_SUITE_P(
    Limits, TreeListCut,
    testing::Values(CTreeCut{"ImportDescriptorsPastTheLimit",
                             [] { return FindImage("ImportDescriptorsPastTheLimit").Bytes(); },
                             tree_text::kImportTable,
                             static_cast<int>(walk_limits::kMaxImportDescriptors),
                             "列表在 65536 项处截断，目录声明 65537 项",
                             "import descriptors: 列表在 65536 项处截断，目录声明 65537 项 "
                             "(walk_limits::kMaxImportDescriptors)"},
                    CTreeCut{"RelocationBlocksPastTheLimit", BlocksPastTheLimit,
                             tree_text::kRelocationTable,
                             static_cast<int>(walk_limits::kMaxRelocationBlocks),
                             "列表在 1048576 项处截断，目录声明 1048577 项",
                             "relocation blocks: 列表在 1048576 项处截断，目录声明 1048577 项 "
                             "(walk_limits::kMaxRelocationBlocks)"}),
    [](const testing::TestParamInfo<CTreeCut>& caseInfo) {
        return std::string(caseInfo.param.pszName);
    });

// --- through lumvex-dump -----------------------------------------------------------

struct CDumpCut {
    // Names the image to write out and, like the other tables, the test itself.
    const char* pszImage;
    std::vector<std::string> vecList; // the list option, none for the tree
    const char* pszLine;              // the notice's line in the text output
    // Only a part of the log line, searched for in the error output, unlike the complete lines in
    // the tables above.
    const char* pszTrace;
};

class DumpCut : public testing::TestWithParam<CDumpCut> {};

// Runs the program on a file holding the image, first for text and then, for list requests only,
// for JSON.
TEST_P(DumpCut, TextAndJsonShowTheNoticeAndTheLogHasItsLine) {
    const CDumpCut& c = GetParam();
    if (!FitsAddressSpace(FindImage(c.pszImage).Bytes()))
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    CTempFile file(FindImage(c.pszImage).Bytes(), ".exe");
    std::vector<std::string> vecArgs = {file.Path()};
    vecArgs.insert(vecArgs.end(), c.vecList.begin(), c.vecList.end());

    const CDumpRun text = RunDump(vecArgs);
    ASSERT_EQ(text.m_nExit, 0) << text.m_strErr;
    const std::vector<std::string> vecLines = Lines(text.m_strOut);
    // Compares complete output lines, leading tabs included: each tab stands for an empty cell, so
    // the line also proves that the notice is in the last column.
    EXPECT_EQ(std::count(vecLines.begin(), vecLines.end(), std::string(c.pszLine)), 1);
    EXPECT_NE(text.m_strErr.find(c.pszTrace), std::string::npos) << text.m_strErr;

    // The tree case ends here; the checks below are for the rows of a list.
    if (c.vecList.empty())
        return;
    vecArgs.push_back("--json");
    const CDumpRun json = RunDump(vecArgs);
    ASSERT_EQ(json.m_nExit, 0) << json.m_strErr;
    const nlohmann::json list = nlohmann::json::parse(json.m_strOut);
    // Takes the text behind the last tab: for four tabs and a notice, rfind gives 3 and the text
    // starts at 4.
    const std::string strNotice =
        std::string(c.pszLine).substr(std::string(c.pszLine).rfind('\t') + 1);
    const nlohmann::json& rows = list.at("rows");
    // Guards back() as well as the subtraction below, which would wrap around for an empty array.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().back(), strNotice);
    // The result leaves the notice out: 65536 entries give 65537 rows and a result of 65536.
    EXPECT_EQ(list.at("result"), rows.size() - 1);
}

// List arguments are kind:index, with a selector as an optional third number. In the tree case,
// index 65536 places the notice behind nodes 0 to 65535. For the long import names, 255 thunks use
// 2044 KiB of name bytes and one more would need 2052 KiB, which is where the budget ends the
// list.
INSTANTIATE_TEST_SUITE_P(
    BrokenImages, DumpCut,
    testing::Values(CDumpCut{"ExportCountsMaxInImageOf4GiB",
                             {"--detail", "8:0"},
                             "\t\t\t\t列表在 65536 项处截断，目录声明 4294967295 项",
                             "(walk_limits::kMaxExportFunctions)"},
                    CDumpCut{"RelocationSizeOfBlockMaxInImageOf4GiB",
                             {"--detail", "9:0"},
                             "\t\t\t\t\t列表在 65536 项处截断，目录声明 1073741819 项",
                             "(walk_limits::kMaxRelocationEntries)"},
                    CDumpCut{"ImportDescriptorsPastTheLimit",
                             {},
                             "    列表在 65536 项处截断，目录声明 65537 项  (kind 0, index 65536)",
                             "(walk_limits::kMaxImportDescriptors)"},
                    CDumpCut{"LoadConfigAndBoundRefsInImageOf4GiB",
                             {"--view", "11:0"},
                             "\t\t\t\t列表在 320 项处截断，目录声明 65536 项",
                             "(walk_limits::kMaxBoundImportZeroPageEntries)"},
                    // The DLL's name and 255 thunks in both arrays: 4 KiB + 255 * 8 KiB.
                    CDumpCut{"ImportThunksNameOneLongName",
                             {"--detail", "7:0:2"},
                             "\t\t\t\t列表在 255 项处截断，目录声明 65535 项",
                             "(walk_limits::kMaxNameBytesInDirectory)"},
                    CDumpCut{"ExportNamesNameOneLongName",
                             {"--detail", "8:0"},
                             "\t\t\t\t列表在 512 项处截断，目录声明 65536 项",
                             "(walk_limits::kMaxNameBytesInDirectory)"}),
    [](const testing::TestParamInfo<CDumpCut>& caseInfo) {
        return std::string(caseInfo.param.pszImage);
    });

// --- no notice where no limit cut --------------------------------------------------

bool HasCutMark(const CPeListCtrl& list) {
    // Searches every cell, as the column that holds the notice differs with the number of columns
    // in the list.
    for (int nRow = 0; nRow < list.RowCount(); ++nRow)
        for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
            if (list.CellText(nRow, nColumn).find(kCutMark) != std::string::npos)
                return true;
    return false;
}

// Checks the node's own text, then its children recursively, and stops at the first hit.
bool TreeHasCutMark(const PeTreeNode& node) {
    if (node.strText.find(kCutMark) != std::string::npos)
        return true;
    for (const auto& pChild : node.vecChildren)
        if (TreeHasCutMark(*pChild))
            return true;
    return false;
}

// Lists cut by the buffer's end, or as long as a limit and no longer (65536
// exported functions in NumberOfSections65535TableInFile), are whole as far as
// the image goes: nothing may claim that a limit cut them.
TEST(WalkCut, NoOtherBrokenImageSaysItWasCut) {
    // Images in which a limit is meant to cut something. A new broken image that runs past a limit
    // has to be added here, or the test below fails on it.
    const std::vector<std::string> vecCut = {"ExportCountsMaxInImageOf4GiB",
                                             "ImportDescriptorsPastTheLimit",
                                             "RelocationSizeOfBlockMaxInImageOf4GiB",
                                             "DelayDescriptorsPastTheLimit",
                                             "TlsCallbacksPastTheLimit",
                                             "LoadConfigTableCountsMaxInImageOf4GiB",
                                             "LoadConfigAndBoundRefsInImageOf4GiB",
                                             "ResourceDataEntriesOfTheirOwnZeroPages",
                                             "ImportDescriptorsShareOneThunkArray",
                                             "ImportsAndResourcesFanOutTogether",
                                             "DelayDescriptorsShareOneThunkArray",
                                             "MetadataStreamCountMax",
                                             "Pe32PlusExceptionCountPastTheLimit",
                                             "ImportThunksNameOneLongName",
                                             "ImportDllNamesNameOneLongName",
                                             "DelayThunksNameOneLongName",
                                             "ExportNamesNameOneLongName",
                                             "BoundImportNamesNameOneLongName"};
    for (const CBrokenImage& image : BrokenImages()) {
        // Images whose expected load result is not 0 have no lists to show, and LoadBytes would
        // fail on them. The address space is asked about last, so the bytes are fetched only for
        // images the first two conditions let through.
        if (image.m_nLoad != 0 ||
            std::find(vecCut.begin(), vecCut.end(), image.m_strName) != vecCut.end() ||
            !FitsAddressSpace(image.Bytes()))
            continue;
        SCOPED_TRACE(image.m_strName);
        CLogCapture log;
        CPeDocument document;
        CPeListCtrl list{document};
        LoadBytes(document, image.Bytes());
        CPeTreeContent tree;
        BuildTree(tree, document.Image());
        EXPECT_FALSE(TreeHasCutMark(*tree.Root()));
        // Requests are derived from the tree itself, so the views and detail lists checked are the
        // ones this image's nodes offer.
        std::vector<CListRequest> vecRequests = ViewRequests(tree);
        const std::vector<CListRequest> vecDetails = DetailRequests(tree);
        vecRequests.insert(vecRequests.end(), vecDetails.begin(), vecDetails.end());
        for (const CListRequest& request : vecRequests) {
            // The returned count does not matter here; only the cells left in the list are
            // examined.
            ShowListRequest(list, request);
            // Prints kind:index, the form that the program's list options take, so a failing list
            // can be shown by hand.
            EXPECT_FALSE(HasCutMark(list)) << KindNumber(request.nKind) << ":" << request.nIndex;
        }
        // Read after all lists were shown. It catches a cut that was logged without any visible
        // notice, by the limit's qualified name that the expected traces above contain.
        for (const std::string& strLine : log.Lines())
            EXPECT_EQ(strLine.find("walk_limits::"), std::string::npos) << strLine;
    }
}
} // namespace
