// A data directory entry whose address lies past the image: the node the tree
// still shows for it says in its view why there is nothing to read, rather
// than showing an empty list.

#include "DirectoryViewTesting.h"
#include "cmn/PeFormat.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t kOutsideRva = 0x66000100;

class DirectoryOutsideImage : public CDirectoryViewTest {};

bool HasNodeOfKind(const PeTreeNode& node, NodeKind eKind) {
    if (node.nKind == eKind)
        return true;
    for (const auto& child : node.vecChildren)
        if (HasNodeOfKind(*child, eKind))
            return true;
    return false;
}

struct OutsideCase {
    int m_nDirectory;
    NodeKind m_eKind;
    const char* m_pszStructure;
    const char* m_pszNote;
};

TEST_F(DirectoryOutsideImage, NodeViewSaysTheTableLiesOutsideTheImage) {
    const OutsideCase cases[] = {
        {pe::data_directory::kResource, NodeKind::ResourceDirectory, "IMAGE_RESOURCE_DIRECTORY",
         "资源表不在映像之内，无法读取  (RVA 0x66000100，大小 0x00000100)"},
        {pe::data_directory::kComDescriptor, NodeKind::ComDescriptor, "IMAGE_COR20_HEADER",
         "COM描述符不在映像之内，无法读取  (RVA 0x66000100，大小 0x00000100)"},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.m_pszStructure);
        CPeBuilder builder;
        builder.SetSizeOfImage(0x2000).SetDataDirectory(c.m_nDirectory, kOutsideRva, 0x100);
        Load(builder);
        // The tree still lists the directory's node.
        CPeTreeContent tree;
        BuildTree(tree, m_list.GetImage());
        EXPECT_TRUE(HasNodeOfKind(*tree.Root(), c.m_eKind));
        ASSERT_EQ(m_list.ShowView(static_cast<int>(c.m_eKind), 0), 1);
        EXPECT_EQ(Row(0), (TextRow{"-", "0x66000100", c.m_pszStructure, "-", c.m_pszNote}));
    }
}
} // namespace
