#include "cmn/platform/Collation.h"

#include <windows.h>

#include <cstring>
#include <limits>
#include <string>

namespace {
// Into a buffer kept from call to call: a sort compares a million times.
bool ToWide(const char* pszText, std::wstring& strWide) {
    const std::size_t cbText = std::strlen(pszText);
    if (cbText > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    strWide.resize(cbText); // UTF-8 never has fewer bytes than UTF-16 units
    if (cbText == 0)
        return true;
    const int cchWide = MultiByteToWideChar(CP_UTF8, 0, pszText, static_cast<int>(cbText),
                                            strWide.data(), static_cast<int>(cbText));
    if (cchWide <= 0)
        return false;
    strWide.resize(static_cast<std::size_t>(cchWide));
    return true;
}
} // namespace

void UseUserCollation() {
    // CompareStringEx takes the user's locale at every call.
}

int CollateTexts(const char* pszA, const char* pszB) {
    thread_local std::wstring strWideA;
    thread_local std::wstring strWideB;
    if (ToWide(pszA, strWideA) && ToWide(pszB, strWideB)) {
        const int nResult = CompareStringEx(LOCALE_NAME_USER_DEFAULT, 0, strWideA.data(),
                                            static_cast<int>(strWideA.size()), strWideB.data(),
                                            static_cast<int>(strWideB.size()), nullptr, nullptr, 0);
        if (nResult != 0)
            return nResult - CSTR_EQUAL;
    }
    // Not comparable as text: by bytes, so the order is still total.
    const int nResult = std::strcmp(pszA, pszB);
    return (nResult > 0) - (nResult < 0);
}
