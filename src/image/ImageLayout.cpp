#include "image/ImageLayout.h"

#include "cmn/ImageReader.h"
#include "image/PeHeaders.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace pe;

namespace {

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
    std::array<std::uint8_t, dos_header::kSize> dosBytes{};
    if (cbFile < dos_header::kSize || !readAt(0, dosBytes.size(), dosBytes.data()))
        return -2;
    const auto dos =
        CImageRecord::At(CImageReader(dosBytes.data(), dosBytes.size()), 0, dos_header::kSize);
    if (!dos || (*dos)[dos_header::kMagic] != kDosSignature)
        return -2;
    std::uint32_t dwLfanew = (*dos)[dos_header::kLfanew];
    if (static_cast<std::int32_t>(dwLfanew) < 0 ||
        dwLfanew + std::uint64_t{nt_headers::kSize} > cbFile)
        return -2;

    std::array<std::uint8_t, nt_headers::kSize> ntBytes{};
    if (!readAt(dwLfanew, ntBytes.size(), ntBytes.data()))
        return -2;
    const auto nt =
        CImageRecord::At(CImageReader(ntBytes.data(), ntBytes.size()), 0, nt_headers::kSize);
    if (!nt || (*nt)[nt_headers::kSignature] != kNtSignature)
        return -2;
    auto fileField = [&](CField field) { return (*nt)[Within(nt_headers::kFileHeader, field)]; };
    auto optionalField = [&](CField field) {
        return (*nt)[Within(nt_headers::kOptionalHeader, field)];
    };
    headers.dwLfanew = dwLfanew;
    headers.dwSectionCount = fileField(file_header::kNumberOfSections);
    headers.dwSizeOfImage = optionalField(optional_header::kSizeOfImage);
    headers.dwSizeOfHeaders = optionalField(optional_header::kSizeOfHeaders);
    headers.dwSectionAlignment = optionalField(optional_header::kSectionAlignment);
    headers.qwHeadersEnd = std::uint64_t{dwLfanew} + nt_headers::kSize +
                           std::uint64_t{headers.dwSectionCount} * section_header::kSize;
    // The whole section table must be in the file and inside the image.
    if (headers.dwSizeOfImage == 0 || headers.qwHeadersEnd > cbFile ||
        headers.qwHeadersEnd > headers.dwSizeOfImage)
        return -2;
    return 0;
}

std::int32_t ReadSectionTable(const FileReadAt& readAt, const CFileHeaders& headers,
                              std::vector<CSectionPlacement>& sections) {
    std::size_t cbTable = std::size_t{headers.dwSectionCount} * section_header::kSize;
    std::vector<std::uint8_t> table(cbTable);
    if (cbTable != 0 &&
        !readAt(headers.dwLfanew + std::uint64_t{nt_headers::kSize}, cbTable, table.data()))
        return -2;
    CImageReader reader(table.data(), table.size());
    sections.clear();
    sections.reserve(headers.dwSectionCount);
    for (std::uint32_t i = 0; i < headers.dwSectionCount; ++i) {
        auto header = CImageRecord::At(reader, std::uint64_t{i} * section_header::kSize,
                                       section_header::kSize);
        if (!header)
            return -2;
        sections.push_back({(*header)[section_header::kVirtualAddress],
                            (*header)[section_header::kVirtualSize],
                            (*header)[section_header::kSizeOfRawData],
                            (*header)[section_header::kPointerToRawData]});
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
