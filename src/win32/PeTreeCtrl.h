#pragma once
// The structure tree's tree view: the core's CPeTreeContent holds the nodes,
// and each item of the control carries its node's handle as its item data.

#include "views/PeTreeContent.h"

#include <windows.h>

#include <commctrl.h>

class CPeImage;

class CPeTreeCtrl {
public:
    void Attach(HWND hTree) { m_hTree = hTree; }
    HWND GetSafeHwnd() const { return m_hTree; }

    // Rebuilds the nodes from the image, then the control's items from the nodes.
    void BuildTree(const CPeImage& image);
    void DeleteAllNodes();
    // The item's kind and, through nIndex, its index; -1 for both without a node.
    std::optional<NodeKind> GetNodeKind(HTREEITEM hItem, int& nIndex) const;

    // The item on the row under a point in screen coordinates; null below the rows.
    HTREEITEM HitTest(POINT ptScreen) const;
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hTree); }
    void SelectItem(HTREEITEM hItem) { TreeView_SelectItem(m_hTree, hItem); }

    const CPeTreeContent& Content() const { return m_content; }

private:
    void InsertChildren(const PeTreeNode& node, HTREEITEM hParent);

    HWND m_hTree = nullptr;
    CPeTreeContent m_content;
};
