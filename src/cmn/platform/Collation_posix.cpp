#include "cmn/platform/Collation.h"

#include <clocale>
#include <cstring>

void UseUserCollation() {
    // Collation alone: atof and the formats must keep their "." everywhere.
    std::setlocale(LC_COLLATE, "");
}

int CollateTexts(const char* pszA, const char* pszB) {
    const int nResult = std::strcoll(pszA, pszB);
    return (nResult > 0) - (nResult < 0);
}
