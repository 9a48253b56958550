/*
 * Finds the linker's signature in a chain where each step needs the one before. FindRichHeader
 * bounds the search, FindRichMark scans forward for the plain mark, and the key behind it lets
 * FindDansMark scan backward for the XORed start. The entries between the two are then decoded
 * with the same key, and Checksum runs last because it sums the decoded entries.
 */
#include "image/RichHeader.h"

#include "image/PeHeaders.h"
#include "image/WalkLimits.h"

#include <algorithm>
#include <bit>

namespace {
using namespace pe;
using namespace pe::rich;

// Where the "Rich" mark may lie: 4-byte words from the DOS header's end up
// to e_lfanew, with the key behind the mark still before the PE header.
std::optional<std::uint32_t> FindRichMark(const CImageReader& image, std::uint32_t dwEnd) {
    for (std::uint64_t qwPos = kSearchStart; qwPos + FieldEnd(kKey) <= dwEnd; qwPos += 4)
        if (image.U32(qwPos) == kRichMark)
            return static_cast<std::uint32_t>(qwPos);
    return std::nullopt;
}

std::optional<std::uint32_t> FindDansMark(const CImageReader& image, std::uint32_t dwRich,
                                          std::uint32_t dwKey) {
    // Stopping at kSearchStart + 4 means the decrement cannot step below kSearchStart.
    for (std::uint64_t qwPos = dwRich; qwPos >= kSearchStart + 4;) {
        qwPos -= 4;
        if (image.U32(qwPos) == (kDansMark ^ dwKey))
            return static_cast<std::uint32_t>(qwPos);
    }
    return std::nullopt;
}

std::uint32_t Checksum(const CImageReader& image, const CRichHeader& header) {
    std::uint32_t dwSum = header.dwDansPos;
    for (std::uint32_t i = 0; i < header.dwDansPos; ++i) {
        // The bytes of e_lfanew are left out of the sum, as if they were zero.
        if (i >= dos_header::kLfanew.dwOffset && i < FieldEnd(dos_header::kLfanew))
            continue;
        // Rotation repeats every 32 bytes: the byte at offset 33 is rotated left by 1, like the
        // one at offset 1.
        dwSum += std::rotl(static_cast<std::uint32_t>(*image.U8(i)), static_cast<int>(i % 32));
    }
    for (const CRichEntry& entry : header.entries)
        dwSum += std::rotl(entry.dwCompId, static_cast<int>(entry.dwCount % 32));
    return dwSum;
}
} // namespace

std::optional<CRichHeader> FindRichHeader(const CImageReader& image) {
    auto lfanew = image.Field(0, dos_header::kLfanew);
    if (!lfanew || !GetNtHeaders(image))
        return std::nullopt;
    // The smallest bound wins; it fits 32 bits because e_lfanew does.
    const std::uint64_t qwEnd = std::min<std::uint64_t>(
        {*lfanew, std::uint64_t{kSearchStart} + walk_limits::kMaxRichHeaderSearch, image.Size()});
    auto rich = FindRichMark(image, static_cast<std::uint32_t>(qwEnd));
    if (!rich)
        return std::nullopt;
    CRichHeader header{};
    header.dwRichPos = *rich;
    header.dwKey = *image.Field(*rich, kKey);
    auto dans = FindDansMark(image, *rich, header.dwKey);
    if (!dans)
        return std::nullopt;
    header.dwDansPos = *dans;
    const std::uint64_t qwFirst = std::uint64_t{*dans} + kHeaderSize;
    // A remainder shorter than one entry before the mark is not listed.
    for (std::uint64_t qwPos = qwFirst; qwPos + kEntrySize <= *rich; qwPos += kEntrySize)
        header.entries.push_back({static_cast<std::uint32_t>(qwPos),
                                  *image.Field(qwPos, kCompId) ^ header.dwKey,
                                  *image.Field(qwPos, kCount) ^ header.dwKey});
    header.dwChecksum = Checksum(image, header);
    return header;
}
