#pragma once
// The certificate table: WIN_CERTIFICATE records one after another, each on
// an 8-byte boundary, read from the bytes the loader kept from the file.

#include "image/PeImage.h"

#include <cstdint>
#include <vector>

struct CCertificateEntry {
    std::uint32_t dwOffset = 0; // from the table's start
    std::uint32_t dwLength = 0; // as the record claims
    bool bWhole = false;        // its dwLength bytes lie inside the table
};

struct CCertificateList {
    std::vector<CCertificateEntry> vecEntries;
    WalkCut cut;
};

// Ends at the table's end, at a record shorter than its own header (a length
// of 0 would never move on), and at walk_limits::kMaxCertificates.
CCertificateList WalkCertificates(const std::vector<std::uint8_t>& table);
