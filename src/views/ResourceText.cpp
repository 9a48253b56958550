/*
 * Turns the numbers and names of resource tree nodes into display text and finds a node's type and
 * name id by climbing the tree. ResourceNodeText makes the label for a node's level,
 * ResourceNodePath joins labels into a path, and ResourceSharedText puts that path into a
 * sentence. The climbs follow nParent and rely on parents having smaller indices than their
 * children.
 */
#include "views/ResourceText.h"

#include "views/Formatting.h"
#include "views/LanguageNames.h"

#include <array>

namespace {
// Numbers without an entry, such as 13, are shown as plain numbers by ResourceTypeName.
constexpr std::array<ValueName, 21> kTypeNames{{
    {1, "光标"},      {2, "位图"},     {3, "图标"},      {4, "菜单"},      {5, "对话框"},
    {6, "字符串表"},  {7, "字体目录"}, {8, "字体"},      {9, "快捷键"},    {10, "原始数据"},
    {11, "消息表"},   {12, "光标组"},  {14, "图标组"},   {16, "版本信息"}, {17, "对话框包含"},
    {19, "即插即用"}, {20, "VXD"},     {21, "动画光标"}, {22, "动画图标"}, {23, "HTML"},
    {24, "清单"},
}};

// The IDs ICU names no language: neutral and the defaults.
constexpr std::array<ValueName, 3> kFixedLanguageNames{{
    {0x0000, "中性语言"},
    {0x0400, "进程默认语言"},
    {0x0800, "系统默认语言"},
}};

// Tests nNode itself first, so a node already at eLevel is its own answer. The pointer leads into
// tree.vecNodes and holds only while that vector is unchanged.
const CResourceNode* AncestorAt(const CResourceTree& tree, int nNode, ResourceLevel eLevel) {
    // Parents come before their children, so the climb ends.
    while (nNode >= 0 && static_cast<std::size_t>(nNode) < tree.vecNodes.size()) {
        const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nNode)];
        if (node.eLevel == eLevel)
            return &node;
        if (node.nParent >= nNode)
            return nullptr;
        nNode = node.nParent;
    }
    return nullptr;
}
} // namespace

std::string ResourceTypeName(std::uint16_t wType) {
    // The temporary string behind c_str lives until the return value is built.
    return NameOfValue(wType, kTypeNames, std::to_string(wType).c_str());
}

std::string ResourceLanguageText(std::uint16_t wLanguage) {
    const std::string strHex = FormatHex(wLanguage, 2);
    // The fixed names are tried before ICU; when neither knows the language, the hex number stands
    // alone.
    std::string strName = NameOfValue(wLanguage, kFixedLanguageNames, "");
    if (strName.empty())
        if (const char* pszName = IcuLanguageName(wLanguage))
            strName = pszName;
    return strName.empty() ? strHex : strName + " " + strHex;
}

std::string ResourceNodeText(const CPeImage& image, const CResourceTree& tree,
                             const CResourceNode& node) {
    if (node.eLevel == ResourceLevel::Root)
        return "IMAGE_RESOURCE_DIRECTORY";
    if (auto name = ResourceNameText(image, tree.range, node.dwName))
        return *name;
    // The dereference needs a numeric id, so an entry named by a string must have returned above.
    const std::uint16_t wId = *ResourceId(node.dwName);
    switch (node.eLevel) {
    case ResourceLevel::Type:
        return ResourceTypeName(wId);
    case ResourceLevel::Language:
        return ResourceLanguageText(wId);
    default:
        return std::to_string(wId);
    }
}

std::string ResourceNodePath(const CPeImage& image, const CResourceTree& tree, int nNode) {
    std::string strPath;
    // Parents come before their children, so the climb ends.
    while (nNode > 0 && static_cast<std::size_t>(nNode) < tree.vecNodes.size()) {
        const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nNode)];
        const std::string strText = ResourceNodeText(image, tree, node);
        strPath = strPath.empty() ? strText : strText + "\\" + strPath;
        if (node.nParent >= nNode)
            break;
        nNode = node.nParent;
    }
    // The path is empty when nNode is the root or out of range; the root's label is used then,
    // which needs a tree with at least one node.
    return strPath.empty() ? ResourceNodeText(image, tree, tree.vecNodes.front()) : strPath;
}

std::string ResourceSharedText(const CPeImage& image, const CResourceTree& tree,
                               const CResourceNode& node) {
    // nShownAt must be the index of the node that shows the content; a negative one would yield
    // the root's label.
    const std::string strPath = ResourceNodePath(image, tree, node.nShownAt);
    return node.IsDirectory() ? "目录与 " + strPath + " 的相同或重叠，已在那里显示"
                              : "数据与 " + strPath + " 的相同或重叠，内容已在那里列出";
}

// None when no type level lies at or above the node, as for the root, or when the type has no
// numeric id.
std::optional<std::uint16_t> ResourceTypeOf(const CResourceTree& tree, int nNode) {
    const CResourceNode* pType = AncestorAt(tree, nNode, ResourceLevel::Type);
    return pType == nullptr ? std::nullopt : ResourceId(pType->dwName);
}

std::optional<std::uint16_t> ResourceNameIdOf(const CResourceTree& tree, int nNode) {
    const CResourceNode* pName = AncestorAt(tree, nNode, ResourceLevel::Name);
    return pName == nullptr ? std::nullopt : ResourceId(pName->dwName);
}
