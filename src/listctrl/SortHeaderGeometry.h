#pragma once
// Where an owner-drawn header item puts its label and its sort triangle. A
// header widget paints from this; nothing here draws.

#include <vector>

struct HeaderRect {
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
};

struct HeaderPoint {
    int m_nX = 0;
    int m_nY = 0;
    bool operator==(const HeaderPoint&) const = default;
};

enum class HeaderPen {
    Light, // the button highlight colour
    Dark,  // the button shadow colour
};

// A one-pixel line from m_ptFrom up to, but not including, m_ptTo.
struct HeaderLine {
    HeaderPen m_ePen;
    HeaderPoint m_ptFrom;
    HeaderPoint m_ptTo;
    bool operator==(const HeaderLine&) const = default;
};

struct HeaderItemLayout {
    HeaderRect m_rcLabel; // the text goes here, single line, vertically centred,
                          // cut with an ellipsis at its end
    bool m_bDrawText = false;
    std::vector<HeaderLine> m_vecTriangle; // empty unless the item is the sort column
};

// rcItem is the item's rectangle, its top being the header's top. bPressed is
// the pressed state of the heading. bSortColumn and bAscending select the
// triangle: up for ascending, down for descending, at the item's right end.
HeaderItemLayout LayoutHeaderItem(const HeaderRect& rcItem, bool bPressed, bool bSortColumn,
                                  bool bAscending);
