#pragma once
// One row of a sortable list: its own copies of the cell texts, in column order,
// and the small-image index its first cell shows. The sort reads these copies.

#include <string>
#include <vector>

inline constexpr int kNoRowImage = -1;

struct RowRecord {
    std::vector<std::string> m_vecTexts;
    int m_nImage = kNoRowImage;

    // The text of one column; the empty text for a column the row does not hold.
    const std::string& Text(int nColumn) const {
        static const std::string s_strEmpty;
        if (nColumn < 0 || static_cast<std::size_t>(nColumn) >= m_vecTexts.size())
            return s_strEmpty;
        return m_vecTexts[static_cast<std::size_t>(nColumn)];
    }
};
