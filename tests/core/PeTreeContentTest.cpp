#include "views/PeTreeContent.h"

#include "image/PeImage.h"

#include "Fixtures.h"
#include "PeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One line per node, depth-first: indent, text, kind, index, and "+" when open.
void Outline(const PeTreeNode& node, int nDepth, std::vector<std::string>& vecLines) {
    // The node passed in gets no line of its own, only what lies below it, so the invisible root
    // never shows in the expected text.
    for (int i = 0; i < node.ChildCount(); ++i) {
        const PeTreeNode& child = *node.ChildAt(i);
        // The space after the text is written even when the text is empty: a nameless section at
        // depth 2 gives four spaces, one more space and then "6:2".
        vecLines.push_back(std::string(static_cast<std::size_t>(nDepth) * 2, ' ') + child.strText +
                           " " + std::to_string(static_cast<int>(child.nKind)) + ":" +
                           std::to_string(child.nIndex) + (child.bExpanded ? " +" : ""));
        Outline(child, nDepth + 1, vecLines);
    }
}

// Starts at depth 0 with the root's children, so top-level nodes have no indent.
std::vector<std::string> Outline(const CPeTreeContent& tree) {
    std::vector<std::string> vecLines;
    Outline(*tree.Root(), 0, vecLines);
    return vecLines;
}

// Returns void because ASSERT_EQ needs that. A failed load ends this helper only; the calling test
// still runs on. The byte buffer is gone when the helper returns, while callers go on reading the
// image, so the image must not lean on it.
void Load(CPeImage& image, const CPeBuilder& builder) {
    ByteVector bytes = builder.Build();
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
}

// The data is taken by value and moved on, so callers can hand over a temporary without a second
// copy.
CSectionSpec Section(const char* pszName, std::uint32_t dwVa, ByteVector data) {
    CSectionSpec section;
    section.m_strName = pszName;
    section.m_dwVirtualAddress = dwVa;
    section.m_data = std::move(data);
    return section;
}

// One entry is enough, since the tree shows a line for each block and none for the entries in it.
CRelocationBlock Block(std::uint32_t dwVirtualAddress) {
    CRelocationBlock block;
    block.m_dwVirtualAddress = dwVirtualAddress;
    block.m_entries = {RelocationEntry(kRelocationHighLow, 4)};
    return block;
}

// Every parent link points back to the node that holds the child, and every
// index is the child's row.
void ExpectLinksConsistent(const PeTreeNode& node) {
    // The checks go down the whole subtree. A null child ends only the level it is found on,
    // because ASSERT_NE returns from this one call.
    for (int i = 0; i < node.ChildCount(); ++i) {
        const PeTreeNode* pChild = node.ChildAt(i);
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pChild->pParent, &node);
        EXPECT_EQ(pChild->nIndex, i);
        ExpectLinksConsistent(*pChild);
    }
}

// The lines that the expected outlines of a built image start with. Section headers, when there
// are any, follow as the third child of the first node, so tests append "节头 0:2" directly after
// these. Changing the order here shifts the indices in each of those tests.
const std::vector<std::string> kHeaderLines = {
    "头部 0:0 +",     "  DOS 头 1:0",         "  NT 头 2:1 +",
    "    文件头 3:0", "    可选文件头 4:1 +", "      数据目录 5:0",
};
} // namespace

// --- node records ------------------------------------------------------------

TEST(PeTreeNodes, IndexCountsEarlierSiblingsUnderTheSameParent) {
    // Children of the two parents are inserted in turn, so an index taken from a global counter
    // would fail: "a1" is the fifth node inserted but the second under "a", so its index is 1.
    CPeTreeContent tree;
    TreeItem hA = tree.InsertNode(NodeKind::Group, "a", kTreeRoot);
    TreeItem hB = tree.InsertNode(NodeKind::Group, "b", kTreeRoot);
    TreeItem hA0 = tree.InsertNode(NodeKind::SectionHeader, "a0", hA);
    TreeItem hB0 = tree.InsertNode(NodeKind::ImportDescriptor, "b0", hB);
    TreeItem hA1 = tree.InsertNode(NodeKind::SectionHeader, "a1", hA);
    TreeItem hB1 = tree.InsertNode(NodeKind::ImportDescriptor, "b1", hB);
    TreeItem hA2 = tree.InsertNode(NodeKind::SectionHeader, "a2", hA);

    // The kinds are spelled as numbers on purpose to pin the values of the enumerators: Group is
    // 0, SectionHeader 6 and ImportDescriptor 7.
    struct {
        TreeItem hItem;
        int nKind;
        int nIndex;
    } const kCases[] = {{hA, 0, 0},  {hB, 0, 1},  {hA0, 6, 0}, {hA1, 6, 1},
                        {hA2, 6, 2}, {hB0, 7, 0}, {hB1, 7, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.hItem);
        // No case expects 99, so an index that GetNodeKind leaves unwritten shows up as a failure.
        int nIndex = 99;
        EXPECT_EQ(tree.GetNodeKind(c.hItem, nIndex), c.nKind);
        EXPECT_EQ(nIndex, c.nIndex);
    }
    EXPECT_EQ(Outline(tree), (std::vector<std::string>{"a 0:0", "  a0 6:0", "  a1 6:1", "  a2 6:2",
                                                       "b 0:1", "  b0 7:0", "  b1 7:1"}));
    ExpectLinksConsistent(*tree.Root());
    // Seven inserts give seven nodes; the root is not counted.
    EXPECT_EQ(tree.NodeCount(), 7);
}

TEST(PeTreeNodes, UnknownItemsGiveMinusOneForKindAndIndex) {
    CPeTreeContent tree;
    TreeItem hItem = tree.InsertNode(NodeKind::DosHeader, "x", kTreeRoot);
    // The root is in this list although it exists: it is a valid parent for InsertNode but has no
    // kind of its own to report. The others are the no-item value, a neighbour of the only handle
    // given out, and the largest 32-bit value.
    for (TreeItem hUnknown : {kTreeNoItem, kTreeRoot, hItem + 1, TreeItem{0xFFFFFFFF}}) {
        SCOPED_TRACE(hUnknown);
        int nIndex = 99;
        EXPECT_EQ(tree.GetNodeKind(hUnknown, nIndex), -1);
        // The index must be overwritten on failure too, so a caller cannot go on with the one it
        // held before.
        EXPECT_EQ(nIndex, -1);
    }
}

TEST(PeTreeNodes, InsertUnderAnUnknownParentAddsNothing) {
    CPeTreeContent tree;
    TreeItem hItem = tree.InsertNode(NodeKind::Group, "x", kTreeRoot);
    // The refusal is reported by the returned handle alone. The checks below make sure that the
    // node was neither counted nor hung under the root or under "x" instead.
    EXPECT_EQ(tree.InsertNode(NodeKind::DosHeader, "lost", hItem + 7), kTreeNoItem);
    EXPECT_EQ(tree.InsertNode(NodeKind::DosHeader, "lost", kTreeNoItem), kTreeNoItem);
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_EQ(tree.Root()->ChildCount(), 1);
    EXPECT_EQ(tree.Root()->ChildAt(0)->ChildCount(), 0);
}

TEST(PeTreeNodes, DeleteAllNodesEmptiesTheTreeAndRetiresOldHandles) {
    CPeTreeContent tree;
    TreeItem hOld = tree.InsertNode(NodeKind::Group, "old", kTreeRoot);
    TreeItem hOldChild = tree.InsertNode(NodeKind::DosHeader, "child", hOld);
    // Opened first, so that the delete also has to deal with a node in the open state.
    tree.ExpandAll(hOld);
    tree.DeleteAllNodes();

    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.Root()->ChildCount(), 0);
    EXPECT_EQ(tree.FindNode(hOld), nullptr);
    int nIndex = 0;
    EXPECT_EQ(tree.GetNodeKind(hOldChild, nIndex), -1);
    // An old handle must not find a node of the new tree, nor be a parent.
    TreeItem hNew = tree.InsertNode(NodeKind::NtHeaders, "new", kTreeRoot);
    // Handles are not used again after a delete. If numbering started over, a handle kept from the
    // old tree would silently name a node of the new one.
    EXPECT_NE(hNew, hOld);
    EXPECT_NE(hNew, hOldChild);
    EXPECT_EQ(tree.GetNodeKind(hNew, nIndex), 2);
    EXPECT_EQ(nIndex, 0);
    EXPECT_EQ(tree.GetNodeKind(hOld, nIndex), -1);
    // A stale handle is refused as a parent in the same way as one that was never given out.
    EXPECT_EQ(tree.InsertNode(NodeKind::FileHeader, "stale", hOld), kTreeNoItem);
}

TEST(PeTreeNodes, ChildAtRefusesRowsOutsideTheChildren) {
    CPeTreeContent tree;
    tree.InsertNode(NodeKind::Group, "only", kTreeRoot);
    // Row 0 is the only valid one here; one past the end and a negative row both give null rather
    // than reading outside the children.
    EXPECT_NE(tree.Root()->ChildAt(0), nullptr);
    EXPECT_EQ(tree.Root()->ChildAt(1), nullptr);
    EXPECT_EQ(tree.Root()->ChildAt(-1), nullptr);
    EXPECT_EQ(tree.Root()->pParent, nullptr);
    EXPECT_EQ(tree.Root()->hItem, kTreeRoot);
}

TEST(PeTreeNodes, ExpandAllOpensEveryDescendantWithChildrenButNoLeaf) {
    CPeTreeContent tree;
    // The shape has a leaf at two depths and one group without children, so the three outcomes
    // differ: nested groups open, leaves stay plain, and "lone" stays closed although it is passed
    // to ExpandAll itself.
    TreeItem hTop = tree.InsertNode(NodeKind::Group, "top", kTreeRoot);
    TreeItem hMid = tree.InsertNode(NodeKind::Group, "mid", hTop);
    tree.InsertNode(NodeKind::DosHeader, "leaf", hMid);
    tree.InsertNode(NodeKind::DosHeader, "leaf2", hTop);
    TreeItem hLone = tree.InsertNode(NodeKind::Group, "lone", kTreeRoot);
    tree.ExpandAll(hTop);
    tree.ExpandAll(hLone);
    EXPECT_EQ(Outline(tree), (std::vector<std::string>{"top 0:0 +", "  mid 0:0 +", "    leaf 1:0",
                                                       "  leaf2 1:1", "lone 0:1"}));
}

TEST(PeTreeNodes, ExpandDefaultOpensTheFirstFullyAndTheSecondOneLevel) {
    CPeTreeContent tree;
    // All three top nodes get the same subtree, so any difference in the outline comes from their
    // position alone.
    for (const char* pszTop : {"first", "second", "third"}) {
        TreeItem hTop = tree.InsertNode(NodeKind::Group, pszTop, kTreeRoot);
        TreeItem hGroup = tree.InsertNode(NodeKind::Group, "group", hTop);
        tree.InsertNode(NodeKind::SectionHeader, "leaf", hGroup);
    }
    // The first top node opens with its group, the second opens while its group stays closed, and
    // the third is left alone. BuildTree's outlines show the same pattern, with the headers first
    // and the directory details second.
    tree.ExpandDefault();
    EXPECT_EQ(Outline(tree),
              (std::vector<std::string>{"first 0:0 +", "  group 0:0 +", "    leaf 6:0",
                                        "second 0:1 +", "  group 0:0", "    leaf 6:0", "third 0:2",
                                        "  group 0:0", "    leaf 6:0"}));
}

// --- the tree of an image ------------------------------------------------------

TEST(PeTreeBuild, ImageWithoutDirectoriesHasHeadersAndAnEmptyDetailsNode) {
    CPeImage image;
    Load(image, CPeBuilder());
    CPeTreeContent tree;
    BuildTree(tree, image);
    std::vector<std::string> vecExpected = kHeaderLines;
    vecExpected.push_back("数据目录详细信息 0:1");
    vecExpected.push_back("文件信息 21:2");
    EXPECT_EQ(Outline(tree), vecExpected);
}

TEST(PeTreeBuild, SectionsImportsExportsAndBlocksInTheirGroups) {
    CPeBuilder builder;
    builder.AddSection(Section(".text", 0x1000, ByteVector(0x40, 0x90)));
    builder.AddSection(Section("ABCDEFGH", 0x2000, ByteVector(0x40, 0x11))); // no terminator
    builder.AddSection(Section("", 0x3000, ByteVector(0x40, 0x22)));
    CExportSpec exports;
    exports.m_strModuleName = "lib.dll";
    exports.m_functions = {0x1000};
    exports.m_names = {{"Run", 0}};
    builder.AddExportSection(0x4000, exports);
    builder.AddImportSection(0x5000, {{"KERNEL32.dll", {CImportFunction::ByName("ExitProcess")}},
                                      {"user32.dll", {CImportFunction::ByOrdinal(5)}}});
    builder.AddRelocationSection(0x6000, {Block(0x1000), Block(0x2000)});
    CPeImage image;
    Load(image, builder);
    CPeTreeContent tree;
    BuildTree(tree, image);

    std::vector<std::string> vecExpected = kHeaderLines;
    vecExpected.insert(vecExpected.end(),
                       {"  节头 0:2 +", "    .text 6:0", "    ABCDEFGH 6:1", "     6:2",
                        "    .edata 6:3", "    .idata 6:4", "    .reloc 6:5",
                        "数据目录详细信息 0:1 +", "  导出表 0:0", "    lib.dll 8:0", "  导入表 0:1",
                        "    KERNEL32.dll 7:0", "    user32.dll 7:1", "  重定位表 0:2", "    1 9:0",
                        "    2 9:1", "文件信息 21:2"});
    EXPECT_EQ(Outline(tree), vecExpected);
    ExpectLinksConsistent(*tree.Root());
}

TEST(PeTreeBuild, ExportDirectoryWithoutFunctionsOrNameStillGetsItsNode) {
    CPeBuilder builder;
    CExportSpec exports;
    // With a name RVA of 0 and no functions the directory has nothing to show, yet it is present
    // in the image, and that alone decides whether the node exists.
    exports.m_dwNameRva = 0;
    builder.AddExportSection(0x1000, exports);
    CPeImage image;
    Load(image, builder);
    CPeTreeContent tree;
    BuildTree(tree, image);
    // Row 0 of the root holds the headers and row 1 the directory details.
    const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
    ASSERT_NE(pDetails, nullptr);
    ASSERT_EQ(pDetails->ChildCount(), 1);
    EXPECT_EQ(pDetails->ChildAt(0)->strText, "导出表");
    ASSERT_EQ(pDetails->ChildAt(0)->ChildCount(), 1);
    const PeTreeNode* pExport = pDetails->ChildAt(0)->ChildAt(0);
    EXPECT_EQ(pExport->nKind, NodeKind::ExportDirectory);
    EXPECT_EQ(pExport->nIndex, 0);
    // A missing module name gives an empty text, not a placeholder.
    EXPECT_EQ(pExport->strText, "");
}

TEST(PeTreeBuild, RelocationBlocksAreNumberedFromOne) {
    std::vector<CRelocationBlock> vecBlocks;
    // Twelve blocks take the numbering into two digits. Their addresses run from 0x1000 to 0xC000,
    // so a text made from the address could not pass for the running number.
    for (std::uint32_t i = 0; i < 12; ++i)
        vecBlocks.push_back(Block(0x1000 * (i + 1)));
    CPeBuilder builder;
    builder.AddRelocationSection(0x1000, vecBlocks);
    CPeImage image;
    Load(image, builder);
    CPeTreeContent tree;
    BuildTree(tree, image);
    // Relocations are the only directory of this image, so their group is the first child of the
    // details node.
    const PeTreeNode* pRelocations = tree.Root()->ChildAt(1)->ChildAt(0);
    ASSERT_NE(pRelocations, nullptr);
    EXPECT_EQ(pRelocations->strText, "重定位表");
    ASSERT_EQ(pRelocations->ChildCount(), 12);
    EXPECT_EQ(pRelocations->ChildAt(0)->strText, "1");
    EXPECT_EQ(pRelocations->ChildAt(11)->strText, "12");
    EXPECT_EQ(pRelocations->ChildAt(11)->nIndex, 11);
    EXPECT_EQ(pRelocations->ChildAt(11)->nKind, NodeKind::RelocationBlock);
}

// A DLL name is read only as far as the buffer goes, and never longer than a path.
TEST(PeTreeBuild, DllNamesStopAtTheBufferEndAndAtTheCap) {
    // Each case points the DLL name at another place of an image that ends at 0x3000 and whose
    // last section is filled with "A". From 0x2FFC four bytes are left, which gives "AAAA"; from
    // 0x2000 there are 0x1000 bytes, so the cap of 260 cuts the name first.
    struct {
        std::uint32_t dwNameRva;
        std::string strText;
    } const kCases[] = {
        {0x2FFC, "AAAA"},                // the last bytes of the image, no terminator
        {0x2000, std::string(260, 'A')}, // no terminator for a whole section
        {0x3000, ""},                    // just past the buffer
        {0x7FFFFFF0, ""},                // far outside
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dwNameRva);
        CPeBuilder builder;
        CImportLayout imports =
            builder.AddImportSection(0x1000, {{"a.dll", {CImportFunction::ByName("f")}}});
        // Added after the import section, which therefore stays section 0; the offset computed
        // below relies on that.
        builder.AddSection(Section(".fill", 0x2000, ByteVector(0x1000, 'A')));
        builder.SetSizeOfImage(0x3000);
        // Turns the descriptor's RVA into a file offset: its distance from the section start at
        // 0x1000, added to where the section's raw data begins in the file.
        std::uint32_t dwDescriptorOffset =
            builder.Layout().m_rawDataOffsets[0] + (imports.m_dlls[0].m_dwDescriptorRva - 0x1000);
        // The Name field lies 12 bytes into an import descriptor. The poke has to come before
        // Load, which builds the bytes from the builder.
        builder.PokeU32(dwDescriptorOffset + 12, c.dwNameRva);
        CPeImage image;
        Load(image, builder);
        // The cases are only meaningful if the buffer ends exactly where ".fill" does, so the size
        // is asserted first.
        ASSERT_EQ(image.GetSize(), 0x3000u);
        CPeTreeContent tree;
        BuildTree(tree, image);
        const PeTreeNode* pImports = tree.Root()->ChildAt(1)->ChildAt(0);
        ASSERT_NE(pImports, nullptr);
        ASSERT_EQ(pImports->ChildCount(), 1);
        EXPECT_EQ(pImports->ChildAt(0)->strText, c.strText);
    }
}

TEST(PeTreeBuild, NamesLongerThanTheCapEndInAnEllipsis) {
    CPeBuilder builder;
    // 261 is the shortest length over the cap of 260, so an off-by-one in the comparison shows
    // here; the 300 used for the export name lies well beyond it.
    builder.AddImportSection(0x1000, {{std::string(261, 'I'), {CImportFunction::ByName("f")}}});
    CExportSpec exports;
    exports.m_strModuleName = std::string(300, 'E');
    exports.m_functions = {0x1000};
    builder.AddExportSection(0x3000, exports);
    CPeImage image;
    Load(image, builder);
    CPeTreeContent tree;
    BuildTree(tree, image);
    const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
    ASSERT_EQ(pDetails->ChildCount(), 2);
    // Exports come before imports in the tree even though the import section was added first and
    // lies lower in the image: the order of the groups is fixed.
    EXPECT_EQ(pDetails->ChildAt(0)->ChildAt(0)->strText, std::string(260, 'E') + "…");
    EXPECT_EQ(pDetails->ChildAt(1)->ChildAt(0)->strText, std::string(260, 'I') + "…");
}

TEST(PeTreeBuild, NothingLoadedLeavesTheTreeEmptyAndRebuildReplacesTheOldTree) {
    CPeImage image;
    Load(image, CPeBuilder());
    CPeTreeContent tree;
    BuildTree(tree, image);
    BuildTree(tree, image);
    EXPECT_EQ(tree.Root()->ChildCount(), 3); // not six: the second build starts afresh
    image.Release();
    BuildTree(tree, image);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.Root()->ChildCount(), 0);
}

TEST(PeTreeBuild, FixturesShowTheirSectionsDllsAndBlocks) {
    for (const CFixtureFacts& facts : AllFixtureFacts()) {
        SCOPED_TRACE(facts.m_strFile);
        CPeImage image;
        ASSERT_EQ(image.LoadFile(FixturePath(facts.m_strFile.c_str()).c_str()), 0);
        CPeTreeContent tree;
        BuildTree(tree, image);

        std::vector<std::string> vecExpected = kHeaderLines;
        vecExpected.push_back("  节头 0:2 +");
        for (std::size_t i = 0; i < facts.m_sections.size(); ++i)
            vecExpected.push_back("    " + facts.m_sections[i].m_strName +
                                  " 6:" + std::to_string(i));
        vecExpected.push_back("数据目录详细信息 0:1 +");
        int nGroup = 0;
        if (facts.m_exports.m_bPresent) {
            vecExpected.push_back("  导出表 0:" + std::to_string(nGroup++));
            vecExpected.push_back("    " + facts.m_exports.m_strModuleName + " 8:0");
        }
        if (!facts.m_imports.empty()) {
            vecExpected.push_back("  导入表 0:" + std::to_string(nGroup++));
            for (std::size_t i = 0; i < facts.m_imports.size(); ++i)
                vecExpected.push_back("    " + facts.m_imports[i].m_strName +
                                      " 7:" + std::to_string(i));
        }
        if (!facts.m_relocationBlocks.empty()) {
            vecExpected.push_back("  重定位表 0:" + std::to_string(nGroup++));
            for (std::size_t i = 0; i < facts.m_relocationBlocks.size(); ++i)
                vecExpected.push_back("    " + std::to_string(i + 1) + " 9:" + std::to_string(i));
        }
        vecExpected.push_back("文件信息 21:2");
        EXPECT_EQ(Outline(tree), vecExpected);
    }
}
