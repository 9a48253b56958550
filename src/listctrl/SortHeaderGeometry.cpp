/*
 * Turns an item's rectangle and state into a label rectangle and three lines that form the sort
 * triangle. One unit, a quarter of the header's height, sets both margins and the triangle's size.
 * The triangle is placed from the unshifted item rectangle, so a press moves the label alone.
 */
#include "listctrl/SortHeaderGeometry.h"

namespace {
std::vector<HeaderLine> TriangleLines(const HeaderRect& rcItem, int d, bool bAscending) {
    const int nR = rcItem.m_nRight;
    const int nTop = rcItem.m_nTop + d;
    const int nBottom = rcItem.m_nBottom - d;
    // With right edge 100, top 0, bottom 20 and d = 5, the apex is near (90, 5) and the base runs
    // along y = 14 from x = 84 to 95. The base line ends at 83 because a line's last point is not
    // drawn.
    if (bAscending) {
        return {
            {HeaderPen::Light, {nR - 2 * d, nTop}, {nR - d, nBottom - 1}},
            {HeaderPen::Light, {nR - d, nBottom - 1}, {nR - 3 * d - 2, nBottom - 1}},
            {HeaderPen::Dark, {nR - 3 * d - 1, nBottom - 1}, {nR - 2 * d, nTop - 1}},
        };
    }
    return {
        {HeaderPen::Light, {nR - d - 1, nTop}, {nR - 2 * d - 1, nBottom}},
        {HeaderPen::Dark, {nR - 2 * d - 2, nBottom}, {nR - 3 * d - 1, nTop}},
        {HeaderPen::Dark, {nR - 3 * d - 1, nTop}, {nR - d - 1, nTop}},
    };
}
} // namespace

HeaderItemLayout LayoutHeaderItem(const HeaderRect& rcItem, bool bPressed, bool bSortColumn,
                                  bool bAscending) {
    HeaderItemLayout layout;
    layout.m_rcLabel = rcItem;
    if (bPressed) {
        // A pressed heading's text moves with the pressed-in look.
        layout.m_rcLabel.m_nLeft += 1;
        layout.m_rcLabel.m_nTop += 2;
        layout.m_rcLabel.m_nRight += 1;
    }

    // The margins and the triangle scale with the header's height.
    const int d = (rcItem.m_nBottom - rcItem.m_nTop) / 4;
    if (bSortColumn)
        layout.m_rcLabel.m_nRight -= 3 * d;
    layout.m_rcLabel.m_nLeft += d;
    layout.m_rcLabel.m_nRight -= d;

    // A sort item 20 wide and 20 high leaves a label from 5 to 0, so its text is skipped while the
    // triangle is still laid out.
    layout.m_bDrawText = layout.m_rcLabel.m_nLeft < layout.m_rcLabel.m_nRight;
    if (bSortColumn)
        layout.m_vecTriangle = TriangleLines(rcItem, d, bAscending);
    return layout;
}
