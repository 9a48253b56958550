#pragma once
// The structure tree's tree view: the presenter's CPeTreeContent holds the
// nodes, and each item of the control carries its node's handle as its item data.

#include "views/PeTreeContent.h"

#include <windows.h>

#include <commctrl.h>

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

    // The item on the row under a point in screen coordinates; null below the rows.
    HTREEITEM HitTest(POINT ptScreen) const;
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hTree); }
    void SelectItem(HTREEITEM hItem) { TreeView_SelectItem(m_hTree, hItem); }

    const CPeTreeContent& Content() const { return *m_pContent; }

private:
    void InsertChildren(const PeTreeNode& node, HTREEITEM hParent);

    HWND m_hTree = nullptr;
    // Nothing until the first ShowContent.
    CPeTreeContent m_empty;
    const CPeTreeContent* m_pContent = &m_empty;
};
