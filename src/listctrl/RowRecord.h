#pragma once
// One row of a sortable list: its own copies of the cell texts, in column order,
// and the small-image index its first cell shows. The sort reads these copies.
// The texts live in the list's cell store; the record only points at them, so
// records are small and the sort moves them cheaply.

#include "listctrl/CellText.h"

#include <cstddef>
#include <span>
#include <string_view>

inline constexpr int kNoRowImage = -1;

struct RowRecord {
    const std::string_view* m_pTexts = nullptr; // m_nTextCount views, each text zero-terminated
    int m_nTextCount = 0;
    int m_nImage = kNoRowImage;

    // The text of one column; the empty text for a column the row does not hold.
    CCellText Text(int nColumn) const {
        if (nColumn < 0 || nColumn >= m_nTextCount)
            return CCellText();
        return CCellText(m_pTexts[nColumn]);
    }
    std::span<const std::string_view> Texts() const {
        return {m_pTexts, static_cast<std::size_t>(m_nTextCount)};
    }
};
