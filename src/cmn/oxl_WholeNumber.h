#pragma once
// A text that is one number and nothing else: no blanks, no sign for unsigned
// types, no prefix, and within the type's range.

#include <charconv>
#include <string_view>
#include <system_error>

template <typename T> bool ParseWholeNumber(std::string_view strText, int nBase, T& value) {
    if (strText.empty())
        return false;
    const char* pEnd = strText.data() + strText.size();
    auto [pStop, error] = std::from_chars(strText.data(), pEnd, value, nBase);
    return error == std::errc() && pStop == pEnd;
}
