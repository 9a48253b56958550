#pragma once
// Find in a list, row by row, downwards or upwards, without wrap-around. Each
// row yields at most one match per direction: the search goes on with the row
// after (or before) the one it found.

#include "listctrl/ListFindState.h"
#include "listctrl/RowRecord.h"

#include <optional>
#include <string_view>
#include <vector>

struct ListCell {
    int m_nRow = 0;
    int m_nColumn = 0;
    bool operator==(const ListCell&) const = default;
};

// Whether strCell holds strPattern. Without match case only the ASCII letters
// fold, so multi-byte characters never change. An occurrence starts and ends on
// character boundaries. With whole word only the first occurrence is judged: it
// must not touch an ASCII letter or digit on either side.
bool MatchCell(std::string_view strPattern, std::string_view strCell, bool bMatchCase,
               bool bWholeWord);

// Searches from state.m_nCurItem in the state's direction with its text and
// options; the row where it starts is examined from its first column (down)
// or its last (up). On a match the cell is returned, m_nCurSubItem is its
// column and m_nCurItem the row after it (down) or before it (up); the widget
// then selects and shows that row. Nothing found leaves the state as it was.
std::optional<ListCell> FindNext(CListFindState& state, const std::vector<RowRecord>& vecRows,
                                 int nColumnCount);
