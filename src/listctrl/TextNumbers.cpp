#include "listctrl/TextNumbers.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {
bool IsCSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

locale_t CNumericLocale() {
    // Made once and kept for the life of the program.
    static const locale_t s_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return s_locale;
}
} // namespace

int LeadingInt(std::string_view strText) {
    std::size_t nPos = 0;
    while (nPos < strText.size() && IsCSpace(strText[nPos]))
        ++nPos;
    bool bNegative = false;
    if (nPos < strText.size() && (strText[nPos] == '+' || strText[nPos] == '-')) {
        bNegative = strText[nPos] == '-';
        ++nPos;
    }
    // Accumulate in a wider type and stop growing once past int's range, so a
    // long run of digits cannot overflow.
    long long llValue = 0;
    const long long llLimit = static_cast<long long>(INT_MAX) + 1;
    for (; nPos < strText.size() && strText[nPos] >= '0' && strText[nPos] <= '9'; ++nPos) {
        if (llValue <= llLimit)
            llValue = llValue * 10 + (strText[nPos] - '0');
    }
    if (bNegative)
        return llValue >= llLimit ? INT_MIN : static_cast<int>(-llValue);
    return llValue > INT_MAX ? INT_MAX : static_cast<int>(llValue);
}

double LeadingDouble(const char* pszText) {
    const locale_t locale = CNumericLocale();
    if (locale == static_cast<locale_t>(0))
        return std::strtod(pszText, nullptr);
    return strtod_l(pszText, nullptr, locale);
}
