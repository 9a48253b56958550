/*
 * Narrows a resource tree index down to a version resource with data, then hands its bytes to
 * DecodeVersionInfo.
 */
#include "document/PeDocument.h"

#include "image/ResourceTypes.h"

std::optional<CVersionInfo> CPeDocument::VersionInfo(int nIndex) const {
    const CResourceTree& tree = m_image.GetResourceTree();
    // The range check must come first, as nIndex is used below to index vecNodes directly.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tree.vecNodes.size() ||
        ResourceTypeOf(tree, nIndex) != resource_type::kVersion)
        return std::nullopt;
    const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nIndex)];
    if (node.IsDirectory() || !node.target)
        return std::nullopt;
    auto data = ResourceData(m_image, *node.target);
    if (!data)
        return std::nullopt;
    return DecodeVersionInfo(*data);
}
