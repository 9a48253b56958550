#pragma once
// Columns as wide as what they hold: the widest text of a column found with
// few measurements, so a list of 100 000 rows is sized as fast as one of ten.
// Each text gets a cheap upper bound of its width from per-character bounds;
// texts are measured in order of falling bound until no text left could be
// wider than the widest measured (or kMaxMeasuredTexts were). The result is
// never narrower than the widest text as the measuring function gives it.

#include "listctrl/SortListCtrl.h"

#include <array>
#include <functional>
#include <string_view>

// Upper bounds of a font's advances in 1/nScale pixels: one per ASCII
// character (round them up), one for any other character (a CJK ideograph is
// the widest the lists hold). A font with fractional advances is bounded
// closely with a scale of 64.
struct CTextWidthBound {
    std::array<int, 128> arrAscii{};
    int nOther = 0;
    int nScale = 1;
};

// Texts measured at most: texts of one width (a column of hexadecimal
// numbers) may all have bounds a little above what they measure, and a list
// of 65 536 of them is not measured row by row. Past the limit the widest
// bound left stands for the width, a fraction of a pixel above the truth for
// such texts.
inline constexpr int kMaxMeasuredTexts = 32;

// The sum of the bounds of the text's characters (UTF-8 continuation bytes
// add nothing), in 1/nScale pixels.
long long TextWidthBound(std::string_view text, const CTextWidthBound& bound);

struct CWidestText {
    int nWidth = 0; // as measure gives it, or the bound that stands for it
    int nRow = -1;  // the row of that width (or bound); -1 without rows
};

// The column's widest text. measure gets the cell's text as the list keeps it.
CWidestText WidestColumnText(const CSortListCtrl& list, int nColumn, const CTextWidthBound& bound,
                             const std::function<int(std::string_view)>& measure);
