#pragma once
// The linker's "Rich" signature between the DOS stub and the PE header: a
// list of the tools that built the image, XORed with a key that is also a
// checksum over the DOS header and the list.

#include "cmn/ImageReader.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CRichEntry {
    std::uint32_t dwPos;    // of the XORed comp id; the count follows
    std::uint32_t dwCompId; // product id in the high 16 bits, build in the low
    std::uint32_t dwCount;
};

struct CRichHeader {
    std::uint32_t dwDansPos; // the XORed "DanS", where the signature starts
    std::uint32_t dwRichPos; // "Rich", the key behind it
    std::uint32_t dwKey;
    std::uint32_t dwChecksum; // as computed; it holds when it equals the key
    std::vector<CRichEntry> entries;
};

// None when no "Rich" mark with a "DanS" before it lies between the DOS
// header and e_lfanew (searched at most walk_limits::kMaxRichHeaderSearch bytes).
std::optional<CRichHeader> FindRichHeader(const CImageReader& image);
