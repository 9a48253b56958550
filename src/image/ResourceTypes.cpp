#include "image/ResourceTypes.h"

const CResourceNode* ResourceAncestorAt(const CResourceTree& tree, int nNode,
                                        ResourceLevel eLevel) {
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

std::optional<std::uint16_t> ResourceTypeOf(const CResourceTree& tree, int nNode) {
    const CResourceNode* pType = ResourceAncestorAt(tree, nNode, ResourceLevel::Type);
    return pType == nullptr ? std::nullopt : ResourceId(pType->dwName);
}

std::optional<std::uint16_t> ResourceNameIdOf(const CResourceTree& tree, int nNode) {
    const CResourceNode* pName = ResourceAncestorAt(tree, nNode, ResourceLevel::Name);
    return pName == nullptr ? std::nullopt : ResourceId(pName->dwName);
}
