/*
 * Looks up one data directory entry by index and returns both its fields raw, neither checked
 * against the buffer.
 */
#include "image/DirectoryEntry.h"

#include "image/PeHeaders.h"

using namespace pe;

std::optional<CDirectoryEntry> GetDirectoryEntry(const CImageReader& image, int nIndex) {
    auto array = GetDataDirectoryArray(image);
    if (!array || nIndex < 0 || nIndex >= static_cast<int>(data_directory::kCount))
        return std::nullopt;
    // Summed in 64 bits so it cannot wrap; index 3 lands 3 * kSize bytes past the array's start.
    const std::uint64_t qwEntry = std::uint64_t{*array} + std::uint64_t{data_directory::kSize} *
                                                              static_cast<unsigned>(nIndex);
    auto entry = CImageRecord::At(image, qwEntry, data_directory::kSize);
    if (!entry)
        return std::nullopt;
    return CDirectoryEntry{(*entry)[data_directory::kVirtualAddress],
                           (*entry)[data_directory::kDirectorySize]};
}
