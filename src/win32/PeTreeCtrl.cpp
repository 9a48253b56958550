#include "win32/PeTreeCtrl.h"

#include "cmn/platform/WideText_win32.h"

void CPeTreeCtrl::ShowContent(const CPeTreeContent& content) {
    m_pContent = &content;
    m_items.clear();
    if (m_hTree == nullptr)
        return;
    TreeView_DeleteAllItems(m_hTree);
    InsertChildren(*content.Root(), TVI_ROOT);
    // Each expansion scrolled its children into view; the user starts at the top.
    if (HTREEITEM hRoot = TreeView_GetRoot(m_hTree); hRoot != nullptr)
        TreeView_SelectSetFirstVisible(m_hTree, hRoot);
}

void CPeTreeCtrl::InsertChildren(const PeTreeNode& node, HTREEITEM hParent) {
    for (const auto& pChild : node.vecChildren) {
        std::wstring strText = WideFromUtf8(pChild->strText);
        TVINSERTSTRUCTW insert{};
        insert.hParent = hParent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = strText.data();
        insert.item.lParam = static_cast<LPARAM>(pChild->hItem);
        // The button shows before the children are there.
        insert.item.cChildren = pChild->vecChildren.empty() ? 0 : 1;
        HTREEITEM hItem = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(m_hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        if (hItem == nullptr)
            continue;
        m_items[pChild->hItem] = hItem;
        if (pChild->bExpanded) {
            InsertChildren(*pChild, hItem);
            TreeView_Expand(m_hTree, hItem, TVE_EXPAND);
        }
    }
}

void CPeTreeCtrl::FillChildren(HTREEITEM hItem) {
    if (hItem == nullptr || TreeView_GetChild(m_hTree, hItem) != nullptr)
        return;
    if (const PeTreeNode* pNode = m_pContent->FindNode(NodeOf(hItem)); pNode != nullptr)
        InsertChildren(*pNode, hItem);
}

LRESULT CPeTreeCtrl::OnItemExpanding(const NMTREEVIEWW& notify) {
    if ((notify.action & TVE_EXPAND) != 0)
        FillChildren(notify.itemNew.hItem);
    return FALSE;
}

HTREEITEM CPeTreeCtrl::ItemOf(TreeItem hNode) {
    const PeTreeNode* pNode = m_pContent->FindNode(hNode);
    if (pNode == nullptr || pNode->pParent == nullptr)
        return nullptr;
    if (const auto found = m_items.find(hNode); found != m_items.end())
        return found->second;
    // Null for the invisible root, whose children, the top-level nodes, always have items.
    HTREEITEM hParent = ItemOf(pNode->pParent->hItem);
    FillChildren(hParent);
    const auto found = m_items.find(hNode);
    return found == m_items.end() ? nullptr : found->second;
}

TreeItem CPeTreeCtrl::NodeOf(HTREEITEM hItem) const {
    if (hItem == nullptr)
        return kTreeNoItem;
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    if (!TreeView_GetItem(m_hTree, &item))
        return kTreeNoItem;
    return static_cast<TreeItem>(item.lParam);
}

std::optional<NodeKind> CPeTreeCtrl::GetNodeKind(HTREEITEM hItem, int& nIndex) const {
    return m_pContent->GetNodeKind(NodeOf(hItem), nIndex);
}

HTREEITEM CPeTreeCtrl::HitTest(POINT ptScreen) const {
    TVHITTESTINFO info{};
    info.pt = ptScreen;
    ::ScreenToClient(m_hTree, &info.pt);
    // The call also fills info.flags, which the row test below depends on.
    HTREEITEM hItem = TreeView_HitTest(m_hTree, &info);
    // Anywhere on an item's row counts: label, icon, button, indent or the space right of it.
    constexpr UINT kOnRow = TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT;
    return (info.flags & kOnRow) != 0 ? hItem : nullptr;
}
