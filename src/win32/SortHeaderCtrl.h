#pragma once
// Draws one owner-drawn heading of a sortable list: the button face, the text
// and, for the sort column, the triangle, all placed by LayoutHeaderItem.

#include "listctrl/HeaderColours.h"
#include "listctrl/SortHeaderState.h"

#include <windows.h>

class CSortHeaderCtrl {
public:
    static void DrawItem(const DRAWITEMSTRUCT& item, const CSortHeaderState& state);
    // The system's button colours, or the classic ones where the light pen
    // would not show on the face.
    static HeaderColours Colours();
};
