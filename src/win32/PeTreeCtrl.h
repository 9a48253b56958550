#pragma once
// The structure tree's tree view: the presenter's CPeTreeContent holds the
// nodes, and each item of the control carries its node's handle as its item data.
// A closed node's children become items only when it first opens
// (TVN_ITEMEXPANDING): a DLL's 20 000 relocation blocks cost nothing until
// their group is opened, and the node shows its button all the same.

#include "views/PeTreeContent.h"

#include <windows.h>

#include <commctrl.h>

#include <unordered_map>

class CPeTreeCtrl {
public:
    void Attach(HWND hTree) { m_hTree = hTree; }
    HWND GetSafeHwnd() const { return m_hTree; }

    // The control's items anew from the nodes, opened as each says; the nodes
    // must outlive the control's use of them or be replaced first.
    void ShowContent(const CPeTreeContent& content);
    // The item's kind and, through nIndex, its index; no kind and -1 without a node.
    std::optional<NodeKind> GetNodeKind(HTREEITEM hItem, int& nIndex) const;
    // The handle of the item's node; kTreeNoItem for no item.
    TreeItem NodeOf(HTREEITEM hItem) const;
    // The item of a node, its parents' children made items on the way (they
    // stay closed); null for no node of the content.
    HTREEITEM ItemOf(TreeItem hNode);

    // The tree's TVN_ITEMEXPANDING, passed on by the dialog: an item about to
    // open gets its children first. The result lets it open.
    LRESULT OnItemExpanding(const NMTREEVIEWW& notify);

    // The item on the row under a point in screen coordinates; null below the rows.
    HTREEITEM HitTest(POINT ptScreen) const;
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hTree); }
    // Selecting an item inside a closed node opens the way to it.
    void SelectItem(HTREEITEM hItem) { TreeView_SelectItem(m_hTree, hItem); }
    // The node's item selected, its children made items first when needed.
    void SelectNode(TreeItem hNode) { SelectItem(ItemOf(hNode)); }

    const CPeTreeContent& Content() const { return *m_pContent; }

private:
    void InsertChildren(const PeTreeNode& node, HTREEITEM hParent);
    // The node's children as items, unless the item already has them.
    void FillChildren(HTREEITEM hItem);

    HWND m_hTree = nullptr;
    // Nothing until the first ShowContent.
    CPeTreeContent m_empty;
    const CPeTreeContent* m_pContent = &m_empty;
    // The item of every node that has one.
    std::unordered_map<TreeItem, HTREEITEM> m_items;
};
