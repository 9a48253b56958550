#pragma once
// The text of one cell as the list keeps it: a view of the list's own
// zero-terminated copy, valid until the rows are deleted. It turns into a
// std::string wherever one is wanted, so callers that keep a text copy it.

#include <string>
#include <string_view>

class CCellText : public std::string_view {
public:
    constexpr CCellText() : std::string_view("", 0) {}
    constexpr CCellText(std::string_view text) : std::string_view(text) {}

    operator std::string() const { return std::string(data(), size()); }
    // The text up to its zero, for the C functions the sort and the parsers use.
    const char* c_str() const { return data(); }
};

inline std::string operator+(const std::string& strA, CCellText textB) {
    return strA + std::string(textB);
}
inline std::string operator+(CCellText textA, const std::string& strB) {
    return std::string(textA) + strB;
}
inline std::string operator+(const char* pszA, CCellText textB) {
    return pszA + std::string(textB);
}
