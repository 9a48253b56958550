/*
 * Fills the list with the content of one resource node. The node is checked first; one whose data
 * is shown elsewhere, or left out by the content limit, gets a single explaining row. Otherwise
 * its bytes are read, decoded by resource type and added row by row, followed by notices for a
 * preview, for truncated data and for a cut.
 */
#include "views/PeListCtrl.h"
#include "views/ResourceContent.h"
#include "views/ResourceText.h"

#include <string>

namespace {
std::string ResourceContentCutText(const CWalkCut& cut) {
    return "资源目录的内容只列出前 " + std::to_string(cut.dwListed) + " 项数据，共 " +
           std::to_string(cut.qwClaimed) + " 项；此项的内容不再列出";
}

CResourceContent DecodeContent(const CPeImage& image, const CResourceTree& tree, int nIndex,
                               const CResourceBytes& data) {
    auto type = ResourceTypeOf(tree, nIndex);
    // Without a numeric type the value is 0, which matches no case, so the node gets the hex dump;
    // the picture cases can therefore dereference type.
    switch (type.value_or(0)) {
    case resource_type::kVersion:
        return DecodeVersionInfo(image, data);
    case resource_type::kManifest:
        return DecodeManifest(image, data);
    case resource_type::kStringTable:
        return DecodeStringTable(image, data, ResourceNameIdOf(tree, nIndex));
    case resource_type::kCursor:
    case resource_type::kBitmap:
    case resource_type::kIcon:
    case resource_type::kGroupCursor:
    case resource_type::kGroupIcon:
        return DecodePictureHeader(image, data, *type);
    default:
        return DecodeHexDump(image, data);
    }
}
} // namespace

int CPeListCtrl::ShowResourceContentList(int nIndex) {
    const CPeImage& image = GetImage();
    const CResourceTree& tree = image.GetResourceTree();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tree.vecNodes.size())
        return 0;
    const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nIndex)];
    if (node.IsDirectory() || !node.target)
        return 0;
    // Tested before any data is read: shared data is decoded at one node, and the others only
    // point to it.
    if (node.nShownAt >= 0) {
        AddRow({"", "", "", "", ResourceSharedText(image, tree, node)});
        return 0;
    }
    if (node.bContentCut && tree.contentCut) {
        AddRow({"", "", "", "", ResourceContentCutText(*tree.contentCut)});
        return 0;
    }
    auto data = ResourceData(image, *node.target);
    if (!data)
        return 0;
    CResourceContent content = DecodeContent(image, tree, nIndex, *data);
    for (FieldRow& row : content.vecRows)
        AddFieldRow(row);
    if (!content.strNotice.empty())
        AddRow({"", "", "", "", content.strNotice});
    if (data->bCut)
        AddRow({"", "", "", "", "资源数据超出映像，只读取了映像内的部分"});
    AddWalkCutRow(content.cut);
    // Counts the decoded rows only, not the notices.
    return static_cast<int>(content.vecRows.size());
}
