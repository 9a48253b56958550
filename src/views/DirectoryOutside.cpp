/*
 * Builds the one row that stands in for a data directory whose address lies past the end of the
 * loaded image.
 */
#include "views/DirectoryOutside.h"

#include "image/DirectoryEntry.h"
#include "views/Formatting.h"

#include <string>

std::optional<FieldRow> DirectoryOutsideImageRow(const CPeImage& image, int nDirectory,
                                                 const char* pszTable, const char* pszStructure) {
    if (!image.IsLoaded())
        return std::nullopt;
    auto entry = GetDirectoryEntry(image.Reader(), nDirectory);
    // Address 0 means there is no such directory. Size() is the first position outside: for an
    // image of 0x5000 bytes, 0x4FFF gives no row and 0x5000 gives one.
    if (!entry || entry->dwVirtualAddress == 0 || entry->dwVirtualAddress < image.Reader().Size())
        return std::nullopt;
    return FieldRow{kUnreadableCell, FormatHex(entry->dwVirtualAddress, 4), pszStructure,
                    kNestedValue,
                    FormatNote(std::string(pszTable) + "不在映像之内，无法读取",
                               "RVA " + FormatHex(entry->dwVirtualAddress, 4) + "，大小 " +
                                   FormatHex(entry->dwSize, 4))};
}
