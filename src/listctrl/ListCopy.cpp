/*
 * Builds the clipboard texts straight from the row records, tolerating row numbers that are not in
 * the list.
 */
#include "listctrl/ListCopy.h"

#include <algorithm>

std::string CopyRowsText(const std::vector<RowRecord>& vecRows, int nColumnCount,
                         const std::vector<int>& vecSelectedRows) {
    std::vector<int> vecOrdered(vecSelectedRows);
    // Sorting comes first because std::unique drops only neighbouring duplicates: 3, 1, 3 becomes
    // 1, 3, 3 and then 1, 3.
    std::sort(vecOrdered.begin(), vecOrdered.end());
    vecOrdered.erase(std::unique(vecOrdered.begin(), vecOrdered.end()), vecOrdered.end());

    std::string strText;
    for (int nRow : vecOrdered) {
        // A row number outside the list adds nothing, not even an empty line.
        if (nRow < 0 || static_cast<std::size_t>(nRow) >= vecRows.size())
            continue;
        const RowRecord& row = vecRows[static_cast<std::size_t>(nRow)];
        for (int nColumn = 0; nColumn < nColumnCount; ++nColumn) {
            strText += row.Text(nColumn);
            strText += '\t';
        }
        strText += "\r\n";
    }
    return strText;
}

std::string CopyCellText(const std::vector<RowRecord>& vecRows, int nRow, int nColumn) {
    if (nRow < 0 || static_cast<std::size_t>(nRow) >= vecRows.size())
        return std::string();
    return std::string(vecRows[static_cast<std::size_t>(nRow)].Text(nColumn));
}
