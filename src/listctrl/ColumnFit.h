#pragma once
// Columns as wide as what they hold: the widest text of a column found with
// few measurements, so a list of 100 000 rows is sized as fast as one of ten.
// Each text gets a cheap upper bound of its width from per-character bounds;
// texts are measured in order of falling bound until no text left could be
// wider than the widest measured. The result is the widest text's width, as
// the measuring function gives it, whatever the order of the rows.

#include "listctrl/SortListCtrl.h"

#include <array>
#include <functional>
#include <string_view>

// Upper bounds of a font's advances: one per ASCII character (round them up),
// one for any other character (a CJK ideograph is the widest the lists hold).
struct CTextWidthBound {
    std::array<int, 128> arrAscii{};
    int nOther = 0;
};

// The sum of the bounds of the text's characters (UTF-8 continuation bytes
// add nothing).
int TextWidthBound(std::string_view text, const CTextWidthBound& bound);

struct CWidestText {
    int nWidth = 0; // as measure gives it
    int nRow = -1;  // the first row found of that width; -1 without rows
};

// The column's widest text. measure gets the cell's text as the list keeps it.
CWidestText WidestColumnText(const CSortListCtrl& list, int nColumn, const CTextWidthBound& bound,
                             const std::function<int(std::string_view)>& measure);
