#include "views/PeTreeResourceNodes.h"

#include "image/CertificateTable.h"
#include "image/DirectoryEntry.h"
#include "image/ResourceWalk.h"
#include "views/CertificateText.h"
#include "views/ResourceText.h"

#include <vector>

using namespace pe;

namespace {
// Only the address decides, not the size. The security entry holds a file offset instead of an
// RVA, but zero means absent there too.
bool HasEntry(const CPeImage& image, int nDirectory) {
    auto entry = GetDirectoryEntry(image.Reader(), nDirectory);
    return entry && entry->dwVirtualAddress != 0;
}
} // namespace

void AddResourceNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    if (!HasEntry(image, data_directory::kResource))
        return;
    const CResourceTree& resources = image.GetResourceTree();
    if (resources.vecNodes.empty())
        return;
    TreeItem hGroup = tree.InsertNode(NodeKind::Group, tree_text::kResourceTable, hDetails);
    // Parents come before their children, so each one's item is known when
    // its children are inserted.
    std::vector<TreeItem> vecItems(resources.vecNodes.size(), kTreeNoItem);
    for (std::size_t i = 0; i < resources.vecNodes.size(); ++i) {
        const CResourceNode& node = resources.vecNodes[i];
        const TreeItem hParent =
            node.nParent < 0 ? hGroup : vecItems[static_cast<std::size_t>(node.nParent)];
        const NodeKind eKind =
            node.IsDirectory() ? NodeKind::ResourceDirectory : NodeKind::ResourceData;
        std::string strText = ResourceNodeText(image, resources, node);
        // A directory walked for another entry: the node says where, and
        // has no children of its own.
        if (node.IsDirectory() && node.nShownAt >= 0)
            strText += " → " + ResourceNodePath(image, resources, node.nShownAt);
        vecItems[i] = tree.InsertNode(eKind, strText, hParent, static_cast<int>(i));
    }
    if (resources.cut)
        tree.InsertNode(NodeKind::Group, WalkCutText(*resources.cut), hGroup);
}

void AddCertificateNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    if (!HasEntry(image, data_directory::kSecurity))
        return;
    TreeItem hGroup = tree.InsertNode(NodeKind::Group, tree_text::kSecurityData, hDetails);
    const CCertificateList list = WalkCertificates(image.GetCertificateTable());
    // Without the table (a process copy, a table beyond the file) the one
    // node's view says why.
    if (list.vecEntries.empty()) {
        tree.InsertNode(NodeKind::Certificate, tree_text::kWinCertificate, hGroup);
        return;
    }
    for (const CCertificateEntry& entry : list.vecEntries)
        tree.InsertNode(NodeKind::Certificate,
                        CertificateNodeText(image.GetCertificateTable(), entry), hGroup);
}

void AddComDescriptorNodes(CPeTreeContent& tree, const CPeImage& image, TreeItem hDetails) {
    if (!HasEntry(image, data_directory::kComDescriptor))
        return;
    TreeItem hGroup = tree.InsertNode(NodeKind::Group, tree_text::kComDescriptor, hDetails);
    // The header is not read here, so the node appears even if its data cannot be read.
    tree.InsertNode(NodeKind::ComDescriptor, tree_text::kCor20Header, hGroup);
}
