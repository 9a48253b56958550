// The .NET header's view and the metadata root's list, over built images,
// good and forged.

#include "ComBuilder.h"
#include "DirectoryViewTesting.h"
#include "image/WalkLimits.h"
#include "views/PeTreeContent.h"

#include <gmock/gmock.h>

namespace {
constexpr std::uint32_t kComRva = 0x2000;
constexpr int kComKind = static_cast<int>(NodeKind::ComDescriptor);

class ComDescriptorViewTest : public CDirectoryViewTest {
protected:
    // The forge runs after the section is in place and before the image is loaded, so it can
    // overwrite what the builder laid out. The layout returned holds RVAs and describes the image
    // as it was before forging.
    CComLayout LoadCom(const CComSpec& spec, std::function<void(CPeBuilder&)> forge = {}) {
        CPeBuilder builder;
        CComLayout layout = AddComSection(builder, kComRva, spec);
        if (forge)
            forge(builder);
        Load(builder);
        return layout;
    }
};
} // namespace

TEST_F(ComDescriptorViewTest, HeaderShowsRuntimeVersionFlagsAndEntryPointToken) {
    LoadCom(CComSpec());
    CPeTreeContent tree;
    BuildTree(tree, m_list.GetImage());
    int nIndex = -1;
    // Takes the first child of the last group under the root's second child, so the header's group
    // has to be the last one in the tree.
    EXPECT_EQ(
        tree.GetNodeKind(tree.Root()->vecChildren.at(1)->vecChildren.back()->vecChildren[0]->hItem,
                         nIndex),
        kComKind);
    ASSERT_EQ(m_list.ShowView(kComKind, 0), 19);
    EXPECT_EQ(Row(0)[1], Hex8(kComRva));
    EXPECT_EQ(Row(1)[4], "运行时版本  (2.5)");
    // The metadata root follows the header directly: a CLR header is 72 bytes long, which puts the
    // root at 0x2048.
    EXPECT_EQ(Row(3)[3], Hex8(kComRva + 72));
    EXPECT_EQ(Row(5)[4], "标志  (ILONLY, STRONGNAMESIGNED)");
    // A token keeps its table in the top byte and its row in the low 24 bits: table 6 is
    // MethodDef, so 0x06000001 is row 1.
    EXPECT_EQ(Row(6)[4], "入口点  (元数据标记，表 MethodDef，行 1)");
}

TEST_F(ComDescriptorViewTest, NativeEntryPointIsAnRva) {
    CComSpec spec;
    // Flag 0x10 marks a native entry point, which turns the same field from a token into an RVA.
    spec.dwFlags = 0x10;
    spec.dwEntryPoint = kComRva + 4;
    LoadCom(spec);
    m_list.ShowView(kComKind, 0);
    // Only the start is compared, which leaves the digits of the file address open.
    EXPECT_THAT(Row(6)[4], testing::StartsWith("入口点  (本机入口点 RVA，文件地址 0x"));
}

TEST_F(ComDescriptorViewTest, MetadataRootListsVersionAndStreams) {
    CComLayout layout = LoadCom(CComSpec());
    const int nRows = m_list.ShowDetailList(kComKind, 0, 0);
    // Five fixed fields, the version text, flags and stream count, then offset, size and name for
    // each of five streams: 23 rows. Stream i starts at row 8 + 3 * i, so the names stand in rows
    // 10, 13, 16, 19 and 22.
    ASSERT_EQ(nRows, 5 + 1 + 2 + 5 * 3);
    EXPECT_EQ(Row(0)[4], "签名  (BSJB)");
    EXPECT_EQ(Row(5)[3], "v4.0.30319");
    EXPECT_EQ(Row(7)[3], "0x0005");
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(Row(8 + 3 * i + 2)[3]);
    EXPECT_EQ(names, (std::vector<std::string>{"#~", "#Strings", "#US", "#GUID", "#Blob"}));
    EXPECT_EQ(Row(8)[3], Hex8(layout.m_streamOffsets[0]));
    // Stream offsets count from the metadata root, not from the image base, so the RVA in the
    // remark is the root's RVA plus the offset.
    EXPECT_EQ(Row(8)[4], "流 #~ 的偏移(相对元数据)  (RVA " +
                             Hex8(layout.m_dwMetadataRva + layout.m_streamOffsets[0]) + ")");
}

struct CForgedRoot {
    const char* pszName;
    std::function<void(CPeBuilder&, const CComLayout&)> forge;
    int nRows;
};

class ComDescriptorForged : public ComDescriptorViewTest,
                            public testing::WithParamInterface<CForgedRoot> {};

// Damage shortens the list to what can still be read: a wrong signature leaves the five fixed
// rows, and a metadata RVA of 0 leaves none.
TEST_P(ComDescriptorForged, ListsWhatCanBeRead) {
    CPeBuilder builder;
    CComLayout layout = AddComSection(builder, kComRva, CComSpec());
    // Pokes go to file offsets while the layout holds RVAs, so both addresses are moved from the
    // section's RVA to its raw data. The header, at RVA 0x2000, lands on dwRaw itself.
    const std::uint32_t dwRaw = builder.Layout().m_rawDataOffsets.at(0);
    GetParam().forge(builder, {layout.m_dwHeaderRva - kComRva + dwRaw,
                               layout.m_dwMetadataRva - kComRva + dwRaw, layout.m_streamOffsets});
    Load(builder);
    EXPECT_EQ(m_list.ShowDetailList(kComKind, 0, 0), GetParam().nRows);
}

// The forge gets file offsets of the header and of the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComDescriptorForged,
    testing::Values(
        CForgedRoot{"NotBsjb",
                    [](CPeBuilder& b, const CComLayout& at) { b.PokeU32(at.m_dwMetadataRva, 0); },
                    5},
        // Streams claimed by the ten thousand: the zeros behind the real ones
        // read as empty headers, so the list is cut at its limit.
        CForgedRoot{"StreamCountMax",
                    [](CPeBuilder& b, const CComLayout& at) {
                        // The stream count lies 30 bytes into the root: 16 up to the version text,
                        // 12 for "v4.0.30319" padded to a multiple of four, and 2 for the flags.
                        b.PokeU16(at.m_dwMetadataRva + 16 + 12 + 2, 0xFFFF);
                    },
                    static_cast<int>(5 + 1 + 2 + 3 * walk_limits::kMaxMetadataStreams)},
        CForgedRoot{"VersionLengthMax",
                    [](CPeBuilder& b, const CComLayout& at) {
                        // The length of the version text is the last fixed field, at offset 12.
                        // What follows the text can't be located with such a length, yet the
                        // version, flags and count rows are still listed, without any stream.
                        b.PokeU32(at.m_dwMetadataRva + 12, 0xFFFFFFFF);
                    },
                    5 + 1 + 2},
        CForgedRoot{"MetadataRvaZero",
                    [](CPeBuilder& b, const CComLayout& at) { b.PokeU32(at.m_dwHeaderRva + 8, 0); },
                    0}),
    [](const testing::TestParamInfo<CForgedRoot>& caseInfo) {
        return std::string(caseInfo.param.pszName);
    });
