#pragma once
// The texts the copy commands put on the clipboard.

#include "listctrl/RowRecord.h"

#include <string>
#include <vector>

// One line per selected row, in row order whatever order the selection lists
// them in (a row listed twice is copied once): each cell's text followed by a
// tab, the last cell's too, the line ended by CR LF. No selection gives the
// empty text, which still replaces what the clipboard held.
std::string CopyRowsText(const std::vector<RowRecord>& vecRows, int nColumnCount,
                         const std::vector<int>& vecSelectedRows);

// The text of one cell; the empty text for a cell outside the list (a right
// click below the rows).
std::string CopyCellText(const std::vector<RowRecord>& vecRows, int nRow, int nColumn);
