#pragma once
// The lines and the button a tree row draws in its indentation, as a tree
// with lines, buttons and lines at the root shows them: one column per level,
// a vertical line through each level whose node has a later sibling, a
// connector from the node's own column to its text, and a small box with
// "+" or "-" on a node that has children. A plain function, so the geometry
// is testable without a widget.

#include <vector>

struct TreeRowShape {
    // For every level from the root down to the node itself: whether the node
    // of that level (the ancestor, or the node last) has a later sibling.
    std::vector<bool> m_vecHasNextSibling;
    bool m_bFirstAtRoot = false; // the tree's first row: nothing above it to join
    bool m_bHasChildren = false;
    bool m_bExpanded = false;
};

// Both ends drawn.
struct TreeBranchLine {
    int m_nX1 = 0;
    int m_nY1 = 0;
    int m_nX2 = 0;
    int m_nY2 = 0;
};

enum class TreeButton { None, Plus, Minus };

struct TreeBranchLayout {
    std::vector<TreeBranchLine> m_vecLines;
    TreeButton m_eButton = TreeButton::None;
    // The button's square, its edges drawn; valid when there is a button.
    int m_nButtonLeft = 0;
    int m_nButtonTop = 0;
    int m_nButtonSize = 0;
};

// The side of the button's square, odd so its sign has a middle.
inline constexpr int kTreeButtonSize = 9;

// The layout of a row whose indentation starts at nLeft, nTop, with one column
// of nIndent pixels per level and nHeight pixels of height.
TreeBranchLayout LayoutTreeBranches(const TreeRowShape& shape, int nLeft, int nTop, int nIndent,
                                    int nHeight);
