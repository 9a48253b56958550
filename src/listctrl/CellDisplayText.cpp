#include "listctrl/CellDisplayText.h"

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string SingleLineText(std::string_view text) {
    std::string strLine;
    strLine.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\r' && ch != '\n') {
            strLine += ch;
            continue;
        }
        strLine += kLineBreakMark;
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return strLine;
}
