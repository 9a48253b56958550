// resources.exe, built from a resource script by windres, against what
// Debian's python3-pefile reads from it (tests/fixtures/pefile/resources.exe.txt,
// written by build.sh): every resource's place and size, the version numbers
// and strings. Read line by line, so a rebuilt fixture is checked against its own.

#include "DirectoryViewTesting.h"
#include "image/ResourceWalk.h"
#include "views/PeTreeContent.h"
#include "views/ResourceText.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {
constexpr int kResourceData = static_cast<int>(NodeKind::ResourceData);

// Returns the lines whose first word is pszKind, in file order and split at whitespace. Word 0
// stays the kind, so a line's own fields start at index 1. A file that can't be opened gives an
// empty result, which callers notice by a count or by at(0) throwing.
std::vector<std::vector<std::string>> ListingLines(const char* pszKind) {
    std::ifstream in(FixturePath("pefile/resources.exe.txt"));
    std::vector<std::vector<std::string>> lines;
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream words(strLine);
        std::vector<std::string> line;
        for (std::string strWord; words >> strWord;)
            line.push_back(strWord);
        // A blank line splits into no words, so the empty check has to come before line[0].
        if (!line.empty() && line[0] == pszKind)
            lines.push_back(line);
    }
    return lines;
}

// How the listing names an entry: its name, or "#" and its id.
std::string ListingKey(const CPeImage& image, const CResourceTree& tree,
                       const CResourceNode& node) {
    // The id is dereferenced unchecked, so this relies on an entry without a name text having an
    // id.
    if (auto name = ResourceNameText(image, tree.range, node.dwName))
        return *name;
    return "#" + std::to_string(*ResourceId(node.dwName));
}

class ResourceFixtureTest : public CDirectoryViewTest {
protected:
    void SetUp() override {
        CDirectoryViewTest::SetUp();
        LoadFixture("resources.exe");
    }
    // The language nodes as the listing writes them: type, name, language.
    std::vector<std::pair<std::string, int>> Languages() {
        const CPeImage& image = m_list.GetImage();
        const CResourceTree& tree = image.GetResourceTree();
        std::vector<std::pair<std::string, int>> languages;
        // The index i is also the node number that ShowView and ShowDetailList take, so it is
        // returned beside the key. The order of vecNodes is kept, because the listing is compared
        // position by position.
        for (std::size_t i = 0; i < tree.vecNodes.size(); ++i) {
            const CResourceNode& node = tree.vecNodes[i];
            if (node.eLevel != ResourceLevel::Language)
                continue;
            // nParent is an index into vecNodes; two steps up from a language lead through its
            // name to its type.
            const CResourceNode& name = tree.vecNodes[static_cast<std::size_t>(node.nParent)];
            const CResourceNode& type = tree.vecNodes[static_cast<std::size_t>(name.nParent)];
            languages.emplace_back(ListingKey(image, tree, type) + " " +
                                       ListingKey(image, tree, name) + " " +
                                       Printed("0x%04X", *ResourceId(node.dwName)),
                                   static_cast<int>(i));
        }
        return languages;
    }
};
} // namespace

TEST_F(ResourceFixtureTest, EveryResourceLiesWhereThePefileListingSays) {
    const auto lines = ListingLines("resource");
    const auto languages = Languages();
    // The fixed count keeps an empty listing and an empty tree from agreeing with each other. Both
    // checks are ASSERTs because the loop indexes the two lists together.
    ASSERT_EQ(lines.size(), 8u);
    ASSERT_EQ(languages.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(languages[i].first);
        EXPECT_EQ(languages[i].first, lines[i][1] + " " + lines[i][2] + " " + lines[i][3]);
        // Six rows are the two fields of the directory entry and the four of the data entry, so
        // Row(2) and Row(3) are the data entry's first two fields.
        ASSERT_EQ(m_list.ShowView(kResourceData, languages[i].second), 6);
        EXPECT_EQ(Row(2)[3], lines[i][4]); // OffsetToData
        // The listing gives the size in decimal and the view in hex, so it is converted first; the
        // offset above is compared as text.
        EXPECT_EQ(Row(3)[3], Hex8(static_cast<std::uint32_t>(std::stoul(lines[i][5])))); // Size
    }
}

TEST_F(ResourceFixtureTest, VersionInformationReadsAsPefileReadsIt) {
    int nVersion = -1;
    // Type 16 is RT_VERSION. The space after it keeps a longer id such as #160 from matching.
    for (const auto& [strKey, nNode] : Languages())
        if (strKey.starts_with("#16 "))
            nVersion = nNode;
    ASSERT_GE(nVersion, 0);
    m_list.ShowDetailList(kResourceData, nVersion, 0);
    const TextTable table = Table();
    EXPECT_EQ(table.at(2)[4], "文件版本  (" + ListingLines("fileversion").at(0).at(1) + ")");
    EXPECT_EQ(table.at(4)[4], "产品版本  (" + ListingLines("productversion").at(0).at(1) + ")");
    std::vector<std::string> expected;
    for (const auto& line : ListingLines("string")) {
        // ListingLines split the value into words, so they are joined again with single spaces:
        // "string K a b" becomes "K=a b".
        std::string strValue;
        for (std::size_t i = 2; i < line.size(); ++i)
            strValue += (i > 2 ? " " : "") + line[i];
        expected.push_back(line[1] + "=" + strValue);
    }
    // The last column tells string rows from the fixed fields and the translations.
    std::vector<std::string> shown;
    for (const TextRow& row : table)
        if (row[4].starts_with("StringFileInfo"))
            shown.push_back(row[2] + "=" + row[3]);
    EXPECT_EQ(shown, expected);
    // Without this count, two empty lists would pass as equal.
    EXPECT_EQ(expected.size(), 4u);
}

TEST_F(ResourceFixtureTest, TreeNamesTypesAndLanguagesAfterTheFirstGroups) {
    CPeTreeContent tree;
    BuildTree(tree, m_list.GetImage());
    std::vector<std::string> groups;
    for (const auto& pGroup : tree.Root()->vecChildren.at(1)->vecChildren)
        groups.push_back(pGroup->strText);
    EXPECT_EQ(groups, (std::vector<std::string>{"导入表", "重定位表", "资源表"}));
    // The resource group is the last one, as just checked, and its first child is the root
    // directory.
    const PeTreeNode& root = *tree.Root()->vecChildren.at(1)->vecChildren.back()->vecChildren.at(0);
    std::vector<std::string> types;
    for (const auto& pType : root.vecChildren)
        types.push_back(pType->strText);
    // Named types stand before numbered ones in a resource directory, and the numbers ascend: 2,
    // 3, 6, 14, 16, 24.
    EXPECT_EQ(types, (std::vector<std::string>{"LUMVEXDATA", "位图", "图标", "字符串表", "图标组",
                                               "版本信息", "清单"}));
    // Child 3 is the string table type, and its first child is a name whose children are the
    // languages.
    const PeTreeNode& strings = *root.vecChildren.at(3)->vecChildren.at(0);
    ASSERT_EQ(strings.ChildCount(), 2);
    EXPECT_EQ(strings.vecChildren[1]->strText, "中文（中国） 0x0804");
}
