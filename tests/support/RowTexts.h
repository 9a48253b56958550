#pragma once
// Rows of given texts with a cell store of their own, for the list logic that
// takes rows (find, copy, sort order) without a list around them.

#include "listctrl/CellStore.h"
#include "listctrl/RowRecord.h"

#include <string>
#include <vector>

class CRowTexts {
public:
    // Each row keeps as many texts as it is given.
    explicit CRowTexts(const std::vector<std::vector<std::string>>& vecRows);

    const std::vector<RowRecord>& Rows() const { return m_vecRows; }

private:
    CCellStore m_store;
    std::vector<RowRecord> m_vecRows;
};

// The texts of a row as copies.
std::vector<std::string> TextsOf(const RowRecord& row);
