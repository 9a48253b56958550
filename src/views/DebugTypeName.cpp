/*
 * Turns a debug type number into its table name, or into the decimal number when the table has
 * none.
 */
#include "views/DebugTypeName.h"

#include <array>

namespace {
// IMAGE_DEBUG_TYPE_*, indexed by the value; the empty ones have no name.
constexpr std::array<const char*, 21> kDebugTypeNames = {
    "UNKNOWN",    "COFF",        "CODEVIEW",
    "FPO",        "MISC",        "EXCEPTION",
    "FIXUP",      "OMAP_TO_SRC", "OMAP_FROM_SRC",
    "BORLAND",    "RESERVED10",  "CLSID",
    "VC_FEATURE", "POGO",        "ILTCG",
    "MPX",        "REPRO",       "EMBEDDED_PORTABLE_PDB",
    "",           "PDBCHECKSUM", "EX_DLLCHARACTERISTICS",
};
} // namespace

std::string DebugTypeName(std::uint32_t dwType) {
    // The size test must come first, since a value of 21 or more would index past the table. Type
    // 18 has an empty name and gives "18".
    if (dwType < kDebugTypeNames.size() && kDebugTypeNames[dwType][0] != '\0')
        return kDebugTypeNames[dwType];
    return std::to_string(dwType);
}
