/*
 * Puts the given texts into the cell store and keeps one row record for each list, in the order
 * given.
 */
#include "RowTexts.h"

CRowTexts::CRowTexts(const std::vector<std::vector<std::string>>& vecRows) {
    for (const std::vector<std::string>& vecTexts : vecRows) {
        const std::vector<std::string_view> vecViews(vecTexts.begin(), vecTexts.end());
        // An empty list still makes a row, with a count of zero.
        m_vecRows.push_back(RowRecord{m_store.AddTexts(vecViews, vecViews.size()),
                                      static_cast<int>(vecViews.size()), kNoRowImage});
    }
}

std::vector<std::string> TextsOf(const RowRecord& row) {
    return std::vector<std::string>(row.Texts().begin(), row.Texts().end());
}
