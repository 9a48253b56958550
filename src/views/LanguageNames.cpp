/*
 * Finds a language name by binary search; lower_bound may stop at a larger ID or the end, so
 * equality is checked.
 */
#include "views/LanguageNames.h"

#include <algorithm>

const char* IcuLanguageName(std::uint16_t wId) {
    const CLanguageName* pEnd = kIcuLanguageNames + kIcuLanguageNameCount;
    const CLanguageName* pFound = std::lower_bound(
        kIcuLanguageNames, pEnd, wId,
        [](const CLanguageName& entry, std::uint16_t wKey) { return entry.wId < wKey; });
    return pFound != pEnd && pFound->wId == wId ? pFound->pszName : nullptr;
}
