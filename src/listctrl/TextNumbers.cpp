/*
 * Reads leading numbers for callers that want atoi and atof behaviour: integers are scanned here
 * within the view's bounds, while doubles are passed on to ParseCDouble.
 */
#include "listctrl/TextNumbers.h"

#include "cmn/platform/CNumber.h"

#include <climits>
#include <cstdlib>

namespace {
bool IsCSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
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
    // This is the magnitude of INT_MIN, one more than INT_MAX, so "-2147483648" is reached
    // exactly. For "99999999999" growth stops after ten digits, already past the limit, and the
    // result is INT_MAX.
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
    return ParseCDouble(pszText);
}
