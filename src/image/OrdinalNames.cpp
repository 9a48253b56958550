/*
 * Names an import by ordinal from its DLL's table, or as "ord" and the number.
 */
#include "image/OrdinalNames.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {
struct COrdinalName {
    std::uint16_t wOrdinal;
    const char* pszName;
};
struct COrdinalNameTable {
    const char* pszDll;
    std::span<const COrdinalName> names; // by ordinal
};
#include "OrdinalNameTables.inc"
} // namespace

std::string OrdinalImportName(std::string_view strDllLower, unsigned nOrdinal) {
    for (const COrdinalNameTable& table : kOrdinalNameTables) {
        if (strDllLower != table.pszDll)
            continue;
        // The search needs names sorted by ascending ordinal. It stops at the first ordinal not
        // below nOrdinal, so a gap in the table is ruled out by the equality test after it.
        auto it = std::lower_bound(
            table.names.begin(), table.names.end(), nOrdinal,
            [](const COrdinalName& entry, unsigned n) { return entry.wOrdinal < n; });
        if (it != table.names.end() && it->wOrdinal == nOrdinal)
            return it->pszName;
    }
    return "ord" + std::to_string(nOrdinal);
}
