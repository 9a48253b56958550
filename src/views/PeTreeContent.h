#pragma once
// The structure tree without a widget: node records with their kind, their
// position among their siblings and their text, and the tree built from a
// loaded image. A Qt model shows it through the node pointers (stable while
// the tree lives), the parent links and the child vectors; the dump tool walks
// it depth-first.

#include "views/PeListCtrl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPeImage;

// A node's handle. Handles are never reused within one tree, so a stale handle
// held across DeleteAllNodes finds nothing instead of another node.
using TreeItem = std::uint32_t;
inline constexpr TreeItem kTreeNoItem = 0;
// The parent handle of a top-level node: the invisible root.
inline constexpr TreeItem kTreeRoot = 0xFFFF0000;

struct PeTreeNode {
    TreeItem hItem = kTreeNoItem; // kTreeRoot for the invisible root
    NodeKind nKind = NodeKind::Group;
    int nIndex = -1; // 0-based position among its siblings; -1 only for the root
    // The index the views take: nIndex, but for a resource node, whose
    // siblings' positions repeat under every directory, its place in the walk.
    int nViewIndex = -1;
    std::string strText;           // bytes as read from the image, not necessarily UTF-8
    bool bExpanded = false;        // the view opens it when it shows the tree
    PeTreeNode* pParent = nullptr; // null only for the root
    std::vector<std::unique_ptr<PeTreeNode>> vecChildren;

    int ChildCount() const { return static_cast<int>(vecChildren.size()); }
    // Null outside 0 .. ChildCount() - 1.
    const PeTreeNode* ChildAt(int nRow) const;
};

class CPeTreeContent {
public:
    CPeTreeContent();
    CPeTreeContent(const CPeTreeContent&) = delete;
    CPeTreeContent& operator=(const CPeTreeContent&) = delete;

    // Appends a node as the last child of hParent (kTreeRoot for a top-level
    // node). kTreeNoItem, adding nothing, when hParent is no node of this tree.
    TreeItem InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent);
    // The same with the index the node's view takes, where that is not its position.
    TreeItem InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent, int nViewIndex);
    // Frees every node; the root stays, without children.
    void DeleteAllNodes();
    // The node's kind, and its view index through nIndex; -1 for both when hItem is
    // no node of this tree (kTreeRoot included: the root is no item).
    int GetNodeKind(TreeItem hItem, int& nIndex) const;

    // Opens the node and all its descendants; a node without children stays closed.
    void ExpandAll(TreeItem hItem);
    // The first top-level node opens fully, the second by one level.
    void ExpandDefault();

    // The invisible root; its children are the top-level nodes. Never null.
    const PeTreeNode* Root() const { return m_pRoot.get(); }
    // Null when hItem is no node of this tree; the root for kTreeRoot.
    const PeTreeNode* FindNode(TreeItem hItem) const;
    int NodeCount() const { return static_cast<int>(m_vecNodes.size()); }
    bool IsEmpty() const { return m_vecNodes.empty(); }

private:
    PeTreeNode* FindMutable(TreeItem hItem) const;
    static void ExpandSubtree(PeTreeNode& node);

    std::unique_ptr<PeTreeNode> m_pRoot;
    // Every node but the root, by handle - m_hFirstItem, for lookups in constant time.
    std::vector<PeTreeNode*> m_vecNodes;
    TreeItem m_hFirstItem = 1; // handle of m_vecNodes[0]; moves on at every clear
};

// Rebuilds the tree from the loaded image: the header nodes, one node per
// section, the Rich header, and the export, import and relocation groups and
// those of the further directories the image has, then ExpandDefault. Leaves the tree empty when
// nothing is loaded.
void BuildTree(CPeTreeContent& tree, const CPeImage& image);

// Tree texts, as the tree shows them.
namespace tree_text {
inline constexpr const char* kHeaders = "头部";
inline constexpr const char* kDosHeader = "DOS 头";
inline constexpr const char* kNtHeaders = "NT 头";
inline constexpr const char* kFileHeader = "文件头";
inline constexpr const char* kOptionalHeader = "可选文件头";
inline constexpr const char* kDataDirectories = "数据目录";
inline constexpr const char* kSectionHeaders = "节头";
inline constexpr const char* kDirectoryDetails = "数据目录详细信息";
inline constexpr const char* kExportTable = "导出表";
inline constexpr const char* kImportTable = "导入表";
inline constexpr const char* kRelocationTable = "重定位表";
// Beyond the three directories above, and the Rich header under "头部".
inline constexpr const char* kRichHeader = "Rich 头";
inline constexpr const char* kDebugData = "调试数据";
inline constexpr const char* kTlsTable = "TLS表";
inline constexpr const char* kTlsDirectory = "IMAGE_TLS_DIRECTORY32";
inline constexpr const char* kLoadConfig = "载入配置";
inline constexpr const char* kLoadConfigDirectory = "IMAGE_LOAD_CONFIG_DIRECTORY32";
// The two structures of a PE32+ image.
inline constexpr const char* kTlsDirectory64 = "IMAGE_TLS_DIRECTORY64";
inline constexpr const char* kLoadConfigDirectory64 = "IMAGE_LOAD_CONFIG_DIRECTORY64";
inline constexpr const char* kBoundImportTable = "绑定输入表";
inline constexpr const char* kBoundImportDirectory = "IMAGE_BOUND_IMPORT_DESCRIPTOR";
inline constexpr const char* kDelayImportTable = "延迟导入表";
// The exception table of a PE32+ image.
inline constexpr const char* kExceptionTable = "异常表";
inline constexpr const char* kRuntimeFunctions = "RUNTIME_FUNCTION";
// Resources, certificates and the .NET header.
inline constexpr const char* kResourceTable = "资源表";
inline constexpr const char* kSecurityData = "安全数据";
inline constexpr const char* kWinCertificate = "WIN_CERTIFICATE";
inline constexpr const char* kComDescriptor = "COM描述符";
inline constexpr const char* kCor20Header = "IMAGE_COR20_HEADER";
// What the file is: its size, hashes, imphash, entropy and overlay.
inline constexpr const char* kFileInformation = "文件信息";
} // namespace tree_text
