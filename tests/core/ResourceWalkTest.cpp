// The resource walk over built sections: levels, order, names and languages,
// and forged directories that loop, fan out, point outside the section or
// name texts that run off it.

#include "image/ResourceWalk.h"
#include "PeBuilder.h"
#include "ResourceBuilder.h"
#include "image/WalkLimits.h"
#include "views/Formatting.h"
#include "views/LanguageNames.h"
#include "views/PeTreeContent.h"
#include "views/ResourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr std::uint32_t kResourceRva = 0x3000;
constexpr std::uint32_t kHighBit = 0x80000000u;

struct CLoaded {
    ByteVector bytes;
    CPeImage image;
};

void Load(CLoaded& loaded, const CPeBuilder& builder) {
    loaded.bytes = builder.Build();
    ASSERT_EQ(loaded.image.LoadFileBytes(loaded.bytes.data(), loaded.bytes.size()), 0);
}

std::vector<std::string> NodeTexts(const CPeImage& image) {
    const CResourceTree& tree = image.GetResourceTree();
    std::vector<std::string> texts;
    for (const CResourceNode& node : tree.vecNodes)
        texts.push_back(std::string(static_cast<std::size_t>(node.eLevel) * 2, ' ') +
                        ResourceNodeText(image, tree, node));
    return texts;
}

// A directory with one id entry whose OffsetToData is dwOffset, then whatever follows.
ByteVector OneEntryDirectory(std::uint32_t dwOffset, std::uint16_t cIdEntries = 1) {
    ByteVector bytes(16);
    PutU16(bytes, 14, cIdEntries);
    PutU32(bytes, 16, 3);
    PutU32(bytes, 20, dwOffset);
    return bytes;
}
} // namespace

TEST(ResourceWalk, ListsTypesNamesAndLanguagesInTreeOrderNamedEntriesFirst) {
    CPeBuilder builder;
    AddResourceSection(builder, kResourceRva,
                       {{std::uint16_t{3}, std::uint16_t{1}, 0x0409, {1, 2, 3}},
                        {std::uint16_t{3}, std::uint16_t{1}, 0x0804, {4}},
                        {std::uint16_t{16}, std::uint16_t{1}, 0x0000, {5}},
                        {std::u16string(u"ÄDATA"), Utf16("GREETING"), 0x0407, {6}}});
    CLoaded loaded;
    Load(loaded, builder);
    EXPECT_EQ(NodeTexts(loaded.image),
              (std::vector<std::string>{"IMAGE_RESOURCE_DIRECTORY", "  ÄDATA", "    GREETING",
                                        "      德语（德国） 0x0407", "  图标", "    1",
                                        "      英语（美国） 0x0409", "      中文（中国） 0x0804",
                                        "  版本信息", "    1", "      中性语言 0x0000"}));
    const CResourceTree& tree = loaded.image.GetResourceTree();
    EXPECT_FALSE(tree.cut);
    EXPECT_EQ(ResourceTypeOf(tree, 7), std::optional<std::uint16_t>(3));
    EXPECT_EQ(ResourceNameIdOf(tree, 7), std::optional<std::uint16_t>(1));
    EXPECT_EQ(ResourceTypeOf(tree, 3), std::nullopt); // a named type has no id
}

TEST(ResourceWalk, UnknownTypesAndLanguagesShowTheirNumbers) {
    EXPECT_EQ(ResourceTypeName(0x4242), "16962");
    EXPECT_EQ(ResourceTypeName(24), "清单");
    // ICU names no language whose primary language is 0 beyond the three
    // fixed names: those show their number alone.
    for (std::uint16_t wLanguage : {std::uint16_t{0x1000}, std::uint16_t{0x7F00},
                                    std::uint16_t{0x0C00}, std::uint16_t{0xFC00}})
        EXPECT_EQ(ResourceLanguageText(wLanguage), FormatHex(wLanguage, 2));
}

// Every other language is named in Chinese, from ICU's locale for the ID,
// with the number beside the name: neutral sublanguages and unusual ones too.
TEST(ResourceWalk, LanguagesAreNamedInChineseWithTheirNumber) {
    const struct {
        std::uint16_t wLanguage;
        const char* pszText;
    } cases[] = {
        {0x0000, "中性语言 0x0000"},
        {0x0400, "进程默认语言 0x0400"},
        {0x0800, "系统默认语言 0x0800"},
        {0x0007, "德语 0x0007"},
        {0x000C, "法语 0x000C"},
        {0x0011, "日语 0x0011"},
        {0x0409, "英语（美国） 0x0409"},
        {0x0416, "葡萄牙语（巴西） 0x0416"},
        {0x0436, "南非荷兰语（南非） 0x0436"},
        {0x0804, "中文（中国） 0x0804"},
        {0x0404, "中文（繁体，台湾） 0x0404"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceLanguageText(c.wLanguage), c.pszText) << FormatHex(c.wLanguage, 2);
}

// The lookup halves the generated table, which must be in ascending order,
// each ID once, with a name for each.
TEST(ResourceWalk, GeneratedLanguageTableIsOrderedAndNamesEveryEntry) {
    ASSERT_GT(kIcuLanguageNameCount, 0u);
    for (std::size_t i = 0; i < kIcuLanguageNameCount; ++i) {
        const CLanguageName& entry = kIcuLanguageNames[i];
        ASSERT_NE(entry.pszName, nullptr);
        EXPECT_NE(std::string(entry.pszName), "");
        EXPECT_NE(entry.wId & 0x03FF, 0) << FormatHex(entry.wId, 2);
        if (i > 0) {
            ASSERT_LT(kIcuLanguageNames[i - 1].wId, entry.wId);
        }
        EXPECT_EQ(IcuLanguageName(entry.wId), entry.pszName);
    }
}

TEST(ResourceWalk, AbsentWithoutADirectoryEntry) {
    CLoaded loaded;
    Load(loaded, CPeBuilder());
    EXPECT_TRUE(loaded.image.GetResourceTree().vecNodes.empty());
}

// A type entry pointing back at the root: the root is walked once, and the
// entry says so instead of listing it again.
TEST(ResourceWalk, ADirectoryThatPointsAtItselfIsNotWalkedAgain) {
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, OneEntryDirectory(kHighBit | 0));
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    ASSERT_EQ(tree.vecNodes.size(), 2u);
    EXPECT_EQ(tree.vecNodes[1].eLevel, ResourceLevel::Type);
    EXPECT_TRUE(tree.vecNodes[1].IsDirectory());
    EXPECT_EQ(tree.vecNodes[1].nShownAt, 0);
    EXPECT_TRUE(tree.vecNodes[1].vecChildren.empty());
    EXPECT_FALSE(tree.cut);
}

// A directory of cEntries id entries 1, 2, ..., each with OffsetToData dwOffset.
ByteVector SharedEntries(std::uint16_t cEntries, std::uint32_t dwOffset) {
    ByteVector bytes(16 + 8 * std::size_t{cEntries});
    PutU16(bytes, 14, cEntries);
    for (std::uint32_t i = 0; i < cEntries; ++i) {
        PutU32(bytes, 16 + 8 * i, i + 1);
        PutU32(bytes, 20 + 8 * i, dwOffset);
    }
    return bytes;
}

// Three levels of 16 entries, each level's entries all naming one directory
// of the next and the languages one data entry: walked as written this is
// 16^3 languages of the same bytes. Each directory and the data are shown once.
TEST(ResourceWalk, SharedSubdirectoriesAndDataAreShownOnce) {
    constexpr std::uint32_t kLevel = 16 + 8 * 16;
    ByteVector bytes = SharedEntries(16, kHighBit | kLevel);
    for (const ByteVector& level :
         {SharedEntries(16, kHighBit | (2 * kLevel)), SharedEntries(16, 3 * kLevel)})
        bytes.insert(bytes.end(), level.begin(), level.end());
    ByteVector data = U32Bytes({kResourceRva + 3 * kLevel + 16, 8, 0, 0, 0x41414141, 0x41414141});
    bytes.insert(bytes.end(), data.begin(), data.end());
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, bytes);
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    ASSERT_EQ(tree.vecNodes.size(), 1u + 3 * 16);
    EXPECT_FALSE(tree.cut);
    EXPECT_FALSE(tree.contentCut);
    // Tree order: type 1, its 16 names, the first name's 16 languages, then
    // the other names and types.
    int cWalked = 0;
    for (std::size_t i = 1; i < tree.vecNodes.size(); ++i) {
        const CResourceNode& node = tree.vecNodes[i];
        if (node.nShownAt < 0) {
            ++cWalked;
            continue;
        }
        SCOPED_TRACE(i);
        EXPECT_TRUE(node.vecChildren.empty());
        const CResourceNode& first = tree.vecNodes.at(static_cast<std::size_t>(node.nShownAt));
        EXPECT_LT(node.nShownAt, static_cast<int>(i));
        EXPECT_EQ(first.target, node.target);
        EXPECT_LT(first.nShownAt, 0);
    }
    // Type 1, name 1 and its first language: the rest point at them.
    EXPECT_EQ(cWalked, 3);
    EXPECT_EQ(ResourceNodePath(loaded.image, tree, 3), "光标\\1\\阿拉伯语 0x0001");
}

// Data entries of their own whose bytes overlap are shown once too: the
// second names bytes inside the first one's.
TEST(ResourceWalk, DataEntriesWhoseBytesOverlapShowThemOnce) {
    ByteVector bytes(16 + 3 * 8);
    PutU16(bytes, 14, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        PutU32(bytes, 16 + 8 * i, i + 1);
        PutU32(bytes, 20 + 8 * i, 0x40 + 16 * i);
    }
    bytes.resize(0x40);
    // Bytes 0x100-0x1FF, 0x180-0x27F (overlapping), 0x200-0x2FF (overlapping
    // the second only, which is not shown, so this one is).
    const ByteVector entries = U32Bytes({kResourceRva + 0x100, 0x100, 0, 0, kResourceRva + 0x180,
                                         0x100, 0, 0, kResourceRva + 0x200, 0x100, 0, 0});
    bytes.insert(bytes.end(), entries.begin(), entries.end());
    bytes.resize(0x300);
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, bytes);
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    ASSERT_EQ(tree.vecNodes.size(), 4u);
    EXPECT_EQ(tree.vecNodes[1].nShownAt, -1);
    EXPECT_EQ(tree.vecNodes[2].nShownAt, 1);
    EXPECT_EQ(tree.vecNodes[3].nShownAt, -1);
}

// Entries at the root naming 0x10000 distinct ids, one entry more than the
// walk takes: the cap over the whole walk cuts them and says so.
TEST(ResourceWalk, EntriesPastTheLimitAreCutAndSaySo) {
    ByteVector bytes(16 + 8 * 0x10000 + 16);
    PutU16(bytes, 12, 1);
    PutU16(bytes, 14, 0xFFFF);
    const std::uint32_t dwData = 16 + 8 * 0x10000;
    for (std::uint32_t i = 0; i < 0x10000; ++i) {
        PutU32(bytes, 16 + 8 * i, i);
        PutU32(bytes, 20 + 8 * i, dwData);
    }
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, bytes);
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    EXPECT_EQ(tree.vecNodes.size(), walk_limits::kMaxResourceEntries);
    ASSERT_TRUE(tree.cut);
    EXPECT_STREQ(tree.cut->pszLimit, "kMaxResourceEntries");
    EXPECT_EQ(tree.cut->dwListed, walk_limits::kMaxResourceEntries);
    EXPECT_EQ(tree.cut->qwClaimed, 0x10001u);

    CPeTreeContent content;
    BuildTree(content, loaded.image);
    bool bCutNode = false;
    // Under the directory details, the second top-level node.
    for (const PeTreeNode* pNode = content.Root()->ChildAt(1); pNode != nullptr;) {
        // The cut notice is the resource group's last child.
        if (pNode->strText == tree_text::kResourceTable) {
            bCutNode = pNode->vecChildren.back()->strText == WalkCutText(*tree.cut);
            break;
        }
        pNode = pNode->ChildCount() > 0 ? pNode->vecChildren.back().get() : nullptr;
    }
    EXPECT_TRUE(bCutNode);
}

struct CForgedCase {
    const char* pszName;
    ByteVector bytes;
    std::size_t cNodes;
    bool bTargetOfFirstEntry;
};

class ResourceWalkForged : public testing::TestWithParam<CForgedCase> {};

TEST_P(ResourceWalkForged, StaysInsideTheSection) {
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, GetParam().bytes);
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    ASSERT_EQ(tree.vecNodes.size(), GetParam().cNodes);
    if (tree.vecNodes.size() > 1) {
        EXPECT_EQ(tree.vecNodes[1].target.has_value(), GetParam().bTargetOfFirstEntry);
    }
    for (const CResourceNode& node : tree.vecNodes)
        ResourceNodeText(loaded.image, tree, node); // reads names; must stay inside
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceWalkForged,
    testing::Values(
        // A subdirectory beyond the section is listed but not read.
        CForgedCase{"SubdirectoryBeyondSection", OneEntryDirectory(kHighBit | 0x7FFF0000), 2,
                    false},
        // A data entry whose 16 bytes would cross the section's end.
        CForgedCase{"DataEntryCrossingTheEnd", OneEntryDirectory(0x14), 2, false},
        // The directory claims 0xFFFF entries; only the one in the section is taken.
        CForgedCase{"CountBeyondTheSection", OneEntryDirectory(0x10, 0xFFFF), 2, false},
        // No room for even the root's header.
        CForgedCase{"RootCutShort", ByteVector(8), 1, false}),
    [](const testing::TestParamInfo<CForgedCase>& caseInfo) {
        return std::string(caseInfo.param.pszName);
    });

TEST(ResourceWalk, ANameThatRunsOffTheSectionReadsAsUnreadable) {
    ByteVector bytes = OneEntryDirectory(0x18);
    PutU32(bytes, 16, kHighBit | 0x28); // the name's count at the last two bytes
    bytes.resize(0x2A);
    PutU16(bytes, 0x28, 0xFFFF);
    CPeBuilder builder;
    AddRawResourceSection(builder, kResourceRva, bytes);
    CLoaded loaded;
    Load(loaded, builder);
    const CResourceTree& tree = loaded.image.GetResourceTree();
    ASSERT_EQ(tree.vecNodes.size(), 2u);
    EXPECT_EQ(ResourceNodeText(loaded.image, tree, tree.vecNodes[1]), kUnreadableName);
}
