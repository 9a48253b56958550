#pragma once
// One entry of the data directory array as it stands, both fields, whether
// or not its address lies in the buffer: the certificate table's address is a
// file offset, and the resource walk needs the size.

#include "cmn/ImageReader.h"

#include <cstdint>
#include <optional>

struct CDirectoryEntry {
    std::uint32_t dwVirtualAddress = 0;
    std::uint32_t dwSize = 0;
};

// None when the headers are not valid or the entry lies outside the buffer.
std::optional<CDirectoryEntry> GetDirectoryEntry(const CImageReader& image, int nIndex);
