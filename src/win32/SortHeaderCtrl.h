#pragma once
// Draws one owner-drawn heading of a sortable list: the button face, the text
// and, for the sort column, the triangle, all placed by LayoutHeaderItem.

#include "listctrl/SortHeaderState.h"

#include <windows.h>

class CSortHeaderCtrl {
public:
    static void DrawItem(const DRAWITEMSTRUCT& item, const CSortHeaderState& state);
};
