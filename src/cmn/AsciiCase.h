#pragma once
// Comparison without regard to case for UTF-8 texts: only A-Z and a-z fold, so the
// bytes of other characters compare exactly and never match a part of another.

#include <cstddef>
#include <string_view>

inline char FoldAsciiCase(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

inline bool EqualsAsciiNoCase(std::string_view svLeft, std::string_view svRight) {
    if (svLeft.size() != svRight.size())
        return false;
    for (std::size_t i = 0; i < svLeft.size(); ++i) {
        if (FoldAsciiCase(svLeft[i]) != FoldAsciiCase(svRight[i]))
            return false;
    }
    return true;
}
