// The tree's nodes for the Rich header and the directories beyond exports,
// imports and relocations: where they go, and that they leave every node of
// the three directories and the headers where it was.

#include "StartupImages.h"
#include "StartupLayout.h"

#include "image/PeImage.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace startup_sample;
using namespace pe_layout;

namespace {
// One line per node, depth-first: indent, text, kind, index, and "+" when open.
void Outline(const PeTreeNode& node, int nDepth, std::vector<std::string>& vecLines) {
    // Only what lies below the given node is written, so the root has no line.
    for (int i = 0; i < node.ChildCount(); ++i) {
        const PeTreeNode& child = *node.ChildAt(i);
        vecLines.push_back(std::string(static_cast<std::size_t>(nDepth) * 2, ' ') + child.strText +
                           " " + std::to_string(static_cast<int>(child.nKind)) + ":" +
                           std::to_string(child.nIndex) + (child.bExpanded ? " +" : ""));
        Outline(child, nDepth + 1, vecLines);
    }
}

// Returns plain strings, so nothing refers to the image and tree, which end with this call. The
// load is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<std::string> TreeOf(const CPeBuilder& builder) {
    const ByteVector bytes = builder.Build();
    CPeImage image;
    EXPECT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    CPeTreeContent tree;
    BuildTree(tree, image);
    std::vector<std::string> vecLines;
    Outline(*tree.Root(), 0, vecLines);
    return vecLines;
}

// The sample with an import, an export and a relocation directory as well.
CPeBuilder FullImage(const CStartupSample& sample = DefaultStartupSample()) {
    CPeBuilder builder = BuildStartupImage(sample);
    builder.AddImportSection(0xA000, {{"KERNEL32.dll", {CImportFunction::ByName("ExitProcess")}}});
    CExportSpec exports;
    exports.m_strModuleName = "sample.dll";
    exports.m_functions = {kTextRva};
    builder.AddExportSection(0xB000, exports);
    builder.AddRelocationSection(0xC000, {{kTextRva, {RelocationEntry(kRelocationHighLow, 4)}}});
    return builder;
}

// The directories that the startup sample brings with it. The first test clears them to get its
// baseline.
const int kNewDirectories[] = {kDebugDirectory, kTlsDirectory, kLoadConfigDirectory,
                               kBoundImportDirectory, kDelayImportDirectory};

TEST(PeTreeMoreNodes, NewNodesFollowTheirGroupsAndLeaveTheOthersInPlace) {
    CStartupSample noRich = DefaultStartupSample();
    noRich.m_rich.m_tools.clear();
    CPeBuilder plain = FullImage(noRich);
    for (int nDirectory : kNewDirectories)
        plain.SetDataDirectory(nDirectory, 0, 0);
    std::vector<std::string> expected = TreeOf(plain);

    // After the section headers, and after the relocation table, in data directory order.
    const std::vector<std::string> richLines = {"  Rich 头 15:3"};
    const std::vector<std::string> directoryLines = {
        "  调试数据 0:3",        "    CODEVIEW 13:0",
        "    POGO 13:1",         "    REPRO 13:2",
        "  TLS表 0:4",           "    IMAGE_TLS_DIRECTORY32 12:0",
        "  载入配置 0:5",        "    IMAGE_LOAD_CONFIG_DIRECTORY32 14:0",
        "  绑定输入表 0:6",      "    IMAGE_BOUND_IMPORT_DESCRIPTOR 11:0",
        "  延迟导入表 0:7",      "    USER32.dll 10:0",
        "    OLDSTYLE.dll 10:1",
    };
    auto details = std::find(expected.begin(), expected.end(), "数据目录详细信息 0:1 +");
    ASSERT_NE(details, expected.end());
    expected.insert(details, richLines.begin(), richLines.end());
    // Before the file information, the last top-level node.
    ASSERT_EQ(expected.back(), "文件信息 21:2");
    expected.insert(expected.end() - 1, directoryLines.begin(), directoryLines.end());
    EXPECT_EQ(TreeOf(FullImage()), expected);
}

TEST(PeTreeMoreNodes, EachGroupIsThereOnlyWhileItsEntryIsNonZero) {
    const struct {
        int m_nDirectory;
        const char* m_pszGroup;
    } cases[] = {
        {kDebugDirectory, "  调试数据"},         {kTlsDirectory, "  TLS表"},
        {kLoadConfigDirectory, "  载入配置"},    {kBoundImportDirectory, "  绑定输入表"},
        {kDelayImportDirectory, "  延迟导入表"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszGroup);
        CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
        // The size stays non-zero on purpose: an address of 0 alone is enough for the group to be
        // left out.
        builder.SetDataDirectory(c.m_nDirectory, 0, 0x100);
        int nGroups = 0;
        for (const std::string& strLine : TreeOf(builder)) {
            // Outline puts a space after the text, so adding one here matches the whole name and
            // not just its beginning.
            EXPECT_FALSE(strLine.starts_with(std::string(c.m_pszGroup) + " "));
            // Two spaces but not four means depth 1, and " 0:" means a group. That leaves out the
            // DOS, NT and Rich header nodes, which share the depth but have other kinds.
            if (strLine.starts_with("  ") && !strLine.starts_with("    ") &&
                strLine.find(" 0:") != std::string::npos)
                ++nGroups;
        }
        // 节头 and the four other groups.
        EXPECT_EQ(nGroups, 5);
    }
}

TEST(PeTreeMoreNodes, DelayDllNamesThatCannotBeReadShowTheUnreadableText) {
    CStartupSample sample = DefaultStartupSample();
    // The first DLL now stores RVAs, which do not depend on ImageBase; the second keeps full
    // addresses. Moving the base can therefore spoil only the second name.
    sample.m_delayDlls[0].m_bRvas = true;
    CStartupSampleLayout layout;
    CPeBuilder builder = BuildStartupImage(sample, &layout);
    // An old descriptor whose name lies below ImageBase.
    builder.SetImageBase(0x10000000);
    const std::vector<std::string> lines = TreeOf(builder);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    USER32.dll 10:0"), lines.end());
    // The unreadable name costs only the text: the node stays, with its index 1, so rows still
    // match the descriptors.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    - 10:1"), lines.end());
}
} // namespace
