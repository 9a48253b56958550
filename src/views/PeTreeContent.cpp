#include "views/PeTreeContent.h"

const PeTreeNode* PeTreeNode::ChildAt(int nRow) const {
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (nRow < 0 || nRow >= ChildCount())
        return nullptr;
    return vecChildren[static_cast<std::size_t>(nRow)].get();
}

CPeTreeContent::CPeTreeContent() : m_pRoot(std::make_unique<PeTreeNode>()) {
    m_pRoot->hItem = kTreeRoot;
}

TreeItem CPeTreeContent::InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent) {
    const PeTreeNode* pParent = FindNode(hParent);
    // The new node's position equals the parent's child count before insertion, so that count
    // serves as the view index.
    return pParent == nullptr ? kTreeNoItem
                              : InsertNode(nKind, strText, hParent, pParent->ChildCount());
}

TreeItem CPeTreeContent::InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent,
                                    int nViewIndex) {
    PeTreeNode* pParent = FindMutable(hParent);
    if (pParent == nullptr)
        return kTreeNoItem;
    // Handles are consecutive: with a first handle of 1 and three nodes stored, the next is 4.
    TreeItem hItem = m_hFirstItem + static_cast<TreeItem>(m_vecNodes.size());
    // Handles must stay clear of kTreeRoot; a tree that large cannot be built.
    if (hItem == kTreeRoot)
        return kTreeNoItem;
    auto pNode = std::make_unique<PeTreeNode>();
    pNode->hItem = hItem;
    pNode->nKind = nKind;
    // Read before the node is appended, so the first child gets 0.
    pNode->nIndex = pParent->ChildCount();
    pNode->nViewIndex = nViewIndex;
    pNode->strText = strText;
    pNode->pParent = pParent;
    // The plain pointer is taken before the move below empties pNode. The node itself stays at its
    // address.
    m_vecNodes.push_back(pNode.get());
    pParent->vecChildren.push_back(std::move(pNode));
    return hItem;
}

void CPeTreeContent::DeleteAllNodes() {
    m_pRoot->vecChildren.clear();
    m_pRoot->bExpanded = false;
    // Computed before the clear, since it needs the old node count: first handle 1 and five nodes
    // give 6.
    TreeItem hNext = m_hFirstItem + static_cast<TreeItem>(m_vecNodes.size());
    m_vecNodes.clear();
    // Start the next tree's handles after the old ones, so an old handle finds
    // nothing; wrap only when the numbers run into kTreeRoot.
    m_hFirstItem = hNext < kTreeRoot / 2 ? hNext : 1;
}

std::optional<NodeKind> CPeTreeContent::GetNodeKind(TreeItem hItem, int& nIndex) const {
    nIndex = -1;
    if (hItem == kTreeRoot)
        return std::nullopt;
    const PeTreeNode* pNode = FindNode(hItem);
    if (pNode == nullptr)
        return std::nullopt;
    nIndex = pNode->nViewIndex;
    return pNode->nKind;
}

void CPeTreeContent::ExpandAll(TreeItem hItem) {
    if (PeTreeNode* pNode = FindMutable(hItem); pNode != nullptr && hItem != kTreeRoot)
        ExpandSubtree(*pNode);
}

void CPeTreeContent::ExpandDefault() {
    std::vector<std::unique_ptr<PeTreeNode>>& vecTop = m_pRoot->vecChildren;
    if (vecTop.size() > 0)
        ExpandSubtree(*vecTop[0]);
    // A second node without children stays closed, as in ExpandSubtree.
    if (vecTop.size() > 1 && !vecTop[1]->vecChildren.empty())
        vecTop[1]->bExpanded = true;
}

const PeTreeNode* CPeTreeContent::FindNode(TreeItem hItem) const {
    return FindMutable(hItem);
}

PeTreeNode* CPeTreeContent::FindMutable(TreeItem hItem) const {
    if (hItem == kTreeRoot)
        return m_pRoot.get();
    // The lower bound is tested first because the subtraction is unsigned and would wrap. With a
    // first handle of 6 and three nodes, 8 gives index 2 and 9 gives null. kTreeNoItem fails here
    // too, as the first handle is at least 1.
    if (hItem < m_hFirstItem || hItem - m_hFirstItem >= m_vecNodes.size())
        return nullptr;
    return m_vecNodes[hItem - m_hFirstItem];
}

void CPeTreeContent::ExpandSubtree(PeTreeNode& node) {
    // Iterative, so a deep tree cannot exhaust the stack.
    std::vector<PeTreeNode*> vecPending{&node};
    while (!vecPending.empty()) {
        PeTreeNode* pNode = vecPending.back();
        vecPending.pop_back();
        if (pNode->vecChildren.empty())
            continue;
        pNode->bExpanded = true;
        for (const std::unique_ptr<PeTreeNode>& pChild : pNode->vecChildren)
            vecPending.push_back(pChild.get());
    }
}
