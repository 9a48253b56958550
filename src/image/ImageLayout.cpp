#include "image/ImageLayout.h"

#include "image/ImageReader.h"
#include "image/PeHeaders.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr std::uint32_t kDosHeaderSize = 64;
constexpr std::uint32_t kNtHeadersSize = 24 + 224; // signature, file and optional header
constexpr std::uint32_t kOptSectionAlignment = 32;
constexpr std::uint32_t kOptSizeOfImage = 56;
constexpr std::uint32_t kOptSizeOfHeaders = 60;

struct CFileHeaders {
    std::uint32_t dwLfanew = 0;
    std::uint32_t dwSectionCount = 0;
    std::uint32_t dwSizeOfImage = 0;
    std::uint32_t dwSizeOfHeaders = 0;
    std::uint32_t dwSectionAlignment = 0;
    std::uint64_t qwHeadersEnd = 0; // end of the section table
};

struct CSectionPlacement {
    std::uint32_t dwVirtualAddress;
    std::uint32_t dwVirtualSize;
    std::uint32_t dwSizeOfRawData;
    std::uint32_t dwPointerToRawData;
};

std::int32_t ReadFileHeaders(const FileReadAt& readAt, std::uint64_t cbFile,
                             CFileHeaders& headers) {
    std::array<std::uint8_t, kDosHeaderSize> dos{};
    if (cbFile < kDosHeaderSize || !readAt(0, dos.size(), dos.data()))
        return -2;
    CImageReader dosReader(dos.data(), dos.size());
    if (dosReader.U16(0) != pe::kDosSignature)
        return -2;
    std::uint32_t dwLfanew = *dosReader.U32(pe::kOffsetLfanew);
    if (static_cast<std::int32_t>(dwLfanew) < 0 ||
        dwLfanew + std::uint64_t{kNtHeadersSize} > cbFile)
        return -2;

    std::array<std::uint8_t, kNtHeadersSize> nt{};
    if (!readAt(dwLfanew, nt.size(), nt.data()))
        return -2;
    CImageReader ntReader(nt.data(), nt.size());
    if (ntReader.U32(0) != pe::kNtSignature)
        return -2;
    headers.dwLfanew = dwLfanew;
    headers.dwSectionCount = *ntReader.U16(pe::kFileHeaderOffset + 2);
    headers.dwSizeOfImage = *ntReader.U32(pe::kOptionalHeaderOffset + kOptSizeOfImage);
    headers.dwSizeOfHeaders = *ntReader.U32(pe::kOptionalHeaderOffset + kOptSizeOfHeaders);
    headers.dwSectionAlignment = *ntReader.U32(pe::kOptionalHeaderOffset + kOptSectionAlignment);
    headers.qwHeadersEnd = std::uint64_t{dwLfanew} + kNtHeadersSize +
                           std::uint64_t{headers.dwSectionCount} * pe::kSectionHeaderSize;
    // The whole section table must be in the file and inside the image.
    if (headers.dwSizeOfImage == 0 || headers.qwHeadersEnd > cbFile ||
        headers.qwHeadersEnd > headers.dwSizeOfImage)
        return -2;
    return 0;
}

std::int32_t ReadSectionTable(const FileReadAt& readAt, const CFileHeaders& headers,
                              std::vector<CSectionPlacement>& sections) {
    std::size_t cbTable = std::size_t{headers.dwSectionCount} * pe::kSectionHeaderSize;
    std::vector<std::uint8_t> table(cbTable);
    if (cbTable != 0 &&
        !readAt(headers.dwLfanew + std::uint64_t{kNtHeadersSize}, cbTable, table.data()))
        return -2;
    CImageReader reader(table.data(), table.size());
    sections.clear();
    sections.reserve(headers.dwSectionCount);
    for (std::uint32_t i = 0; i < headers.dwSectionCount; ++i) {
        std::uint64_t at = std::uint64_t{i} * pe::kSectionHeaderSize;
        sections.push_back({*reader.U32(at + 12), *reader.U32(at + 8), *reader.U32(at + 16),
                            *reader.U32(at + 20)});
    }
    return 0;
}
} // namespace

std::int32_t PlanImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             CImageLayoutPlan& plan) {
    CFileHeaders headers;
    if (ReadFileHeaders(readAt, cbFile, headers) != 0)
        return -2;
    plan.dwSizeOfImage = headers.dwSizeOfImage;
    return 0;
}

std::int32_t CopyImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             const CImageLayoutPlan& plan, std::uint8_t* pBuffer) {
    CFileHeaders headers;
    std::vector<CSectionPlacement> sections;
    if (ReadFileHeaders(readAt, cbFile, headers) != 0 ||
        headers.dwSizeOfImage != plan.dwSizeOfImage ||
        ReadSectionTable(readAt, headers, sections) != 0)
        return -2;

    // Headers: SizeOfHeaders bytes, but never less than the section table and
    // never more than the file or the image hold.
    std::uint64_t cbHeaders =
        std::max<std::uint64_t>(headers.dwSizeOfHeaders, headers.qwHeadersEnd);
    cbHeaders = std::min<std::uint64_t>({cbHeaders, cbFile, headers.dwSizeOfImage});
    if (!readAt(0, cbHeaders, pBuffer))
        return -2;

    for (const CSectionPlacement& section : sections) {
        if (section.dwSizeOfRawData == 0 || section.dwPointerToRawData == 0)
            continue; // nothing of it is in the file
        std::uint64_t rawEnd = std::uint64_t{section.dwPointerToRawData} + section.dwSizeOfRawData;
        if (rawEnd > cbFile)
            return -2; // a truncated file
        if (section.dwVirtualAddress >= headers.dwSizeOfImage)
            continue;
        // A section fills whole alignment units in memory; the raw data may
        // cover all of them, but never spill into the next section's.
        std::uint64_t cbExtent =
            section.dwVirtualSize != 0 ? section.dwVirtualSize : section.dwSizeOfRawData;
        std::uint64_t align = headers.dwSectionAlignment;
        if (align > 1)
            cbExtent = (cbExtent + align - 1) / align * align;
        std::uint64_t cbCopy = std::min<std::uint64_t>(
            {section.dwSizeOfRawData, cbExtent,
             std::uint64_t{headers.dwSizeOfImage} - section.dwVirtualAddress});
        if (!readAt(section.dwPointerToRawData, cbCopy, pBuffer + section.dwVirtualAddress))
            return -2;
    }
    return 0;
}
