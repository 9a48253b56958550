/*
 * Computes the lines and the button of one tree row from its shape and its pixel box, drawing
 * nothing itself. Ancestor columns come first, then the node's own column and connector, then the
 * button centred where those two meet.
 */
#include "views/TreeBranchLayout.h"

TreeBranchLayout LayoutTreeBranches(const TreeRowShape& shape, int nLeft, int nTop, int nIndent,
                                    int nHeight) {
    TreeBranchLayout layout;
    // Without levels the own column would be -1, so the layout stays empty.
    if (shape.m_vecHasNextSibling.empty() || nIndent <= 0 || nHeight <= 0)
        return layout;
    // Line ends are inclusive: a row at 0 with height 20 ends at 19, with its middle at 10.
    const int nBottom = nTop + nHeight - 1;
    const int nMiddle = nTop + nHeight / 2;
    const int nOwnColumn = static_cast<int>(shape.m_vecHasNextSibling.size()) - 1;
    auto centreOf = [&](int nColumn) { return nLeft + nColumn * nIndent + nIndent / 2; };

    // Ancestors with later siblings pass their line through this row.
    for (int nColumn = 0; nColumn < nOwnColumn; ++nColumn) {
        if (shape.m_vecHasNextSibling[static_cast<std::size_t>(nColumn)])
            layout.m_vecLines.push_back({centreOf(nColumn), nTop, centreOf(nColumn), nBottom});
    }
    const int nX = centreOf(nOwnColumn);
    const bool bHasNext = shape.m_vecHasNextSibling.back();
    // The tree's first row starts at the middle and a last sibling stops there; a lone root does
    // both, leaving a single point.
    const int nFrom = shape.m_bFirstAtRoot ? nMiddle : nTop;
    const int nTo = bHasNext ? nBottom : nMiddle;
    layout.m_vecLines.push_back({nX, nFrom, nX, nTo});
    // Ends on the last pixel of the node's own column, just before the next one.
    layout.m_vecLines.push_back({nX, nMiddle, nLeft + (nOwnColumn + 1) * nIndent - 1, nMiddle});

    if (shape.m_bHasChildren) {
        layout.m_eButton = shape.m_bExpanded ? TreeButton::Minus : TreeButton::Plus;
        layout.m_nButtonSize = kTreeButtonSize;
        // Half of 9 rounds down to 4, so the square spans nX - 4 to nX + 4.
        layout.m_nButtonLeft = nX - kTreeButtonSize / 2;
        layout.m_nButtonTop = nMiddle - kTreeButtonSize / 2;
    }
    return layout;
}
