#include "win32/PeTreeCtrl.h"

#include "cmn/platform/WideText_win32.h"

void CPeTreeCtrl::ShowContent(const CPeTreeContent& content) {
    m_pContent = &content;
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
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = strText.data();
        insert.item.lParam = static_cast<LPARAM>(pChild->hItem);
        HTREEITEM hItem = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(m_hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        if (hItem == nullptr)
            continue;
        InsertChildren(*pChild, hItem);
        // Children first: an item without children cannot be expanded.
        if (pChild->bExpanded)
            TreeView_Expand(m_hTree, hItem, TVE_EXPAND);
    }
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

int CPeTreeCtrl::GetNodeKind(HTREEITEM hItem, int& nIndex) const {
    return m_pContent->GetNodeKind(NodeOf(hItem), nIndex);
}

HTREEITEM CPeTreeCtrl::HitTest(POINT ptScreen) const {
    TVHITTESTINFO info{};
    info.pt = ptScreen;
    ::ScreenToClient(m_hTree, &info.pt);
    HTREEITEM hItem = TreeView_HitTest(m_hTree, &info);
    // Anywhere on an item's row counts: label, icon, button, indent or the space right of it.
    constexpr UINT kOnRow = TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT;
    return (info.flags & kOnRow) != 0 ? hItem : nullptr;
}
