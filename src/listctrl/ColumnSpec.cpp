/*
 * Cuts the text at each ',' and the next ';' after it. "A, 50; B, -3" gives "A" with width 50 and
 * " B" with width 0.
 */
#include "listctrl/ColumnSpec.h"

#include "listctrl/TextNumbers.h"

#include <utility>

std::vector<ListColumn> ParseColumnSpec(std::string_view strSpec) {
    std::vector<ListColumn> vecColumns;
    std::size_t nPos = 0;
    while (nPos < strSpec.size()) {
        const std::size_t nComma = strSpec.find(',', nPos);
        if (nComma == std::string_view::npos)
            break;
        // Looked for only after the comma, so a ';' ahead of it stays in the heading: "A;B,5" is
        // one column titled "A;B".
        std::size_t nSemicolon = strSpec.find(';', nComma + 1);
        if (nSemicolon == std::string_view::npos)
            nSemicolon = strSpec.size();

        ListColumn column;
        column.m_strTitle = std::string(strSpec.substr(nPos, nComma - nPos));
        const int nWidth = LeadingInt(strSpec.substr(nComma + 1, nSemicolon - nComma - 1));
        column.m_nWidth = nWidth < 0 ? 0 : nWidth;
        vecColumns.push_back(std::move(column));

        // Every pass moves past a ',', so the loop ends within the text's length.
        nPos = nSemicolon + 1;
    }
    return vecColumns;
}
