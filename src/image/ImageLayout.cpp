#include "image/ImageLayout.h"

#include "cmn/ImageReader.h"
#include "image/PeHeaders.h"

#include <algorithm>
#include <array>
#include <vector>

// The buffer is what the system's image mapping makes of the file, which is
// not always what the views read: the system finds the section table
// SizeOfOptionalHeader bytes behind the file header, the views of a PE32 image
// 224 bytes into the optional header. The mapping refuses only what cannot be an image at all
// (no MZ, no PE signature in the file, SizeOfImage 0) and sections whose bytes
// to be copied are not in the file. Everything else the system accepts is
// laid out, even where the headers contradict each other.

using namespace pe;

namespace {
// The system maps an image in pages of 4 KiB, whatever the host's page size.
constexpr std::uint64_t kImagePageSize = 0x1000;

struct CFileHeaders {
    std::uint32_t dwLfanew = 0;
    std::uint32_t dwSectionCount = 0;
    std::uint32_t dwSizeOfImage = 0;
    std::uint32_t dwSizeOfHeaders = 0;
    std::uint32_t dwSectionAlignment = 0;
    std::uint32_t dwFileAlignment = 0;
    std::uint64_t qwSectionTable = 0; // where the system reads the section table
    std::uint64_t qwHeadersEnd = 0;   // the end of the section table, as either side reads it
    std::uint64_t qwBufferSize = 0;   // SizeOfImage in whole pages
};

struct CSectionPlacement {
    std::uint32_t dwVirtualAddress;
    std::uint32_t dwVirtualSize;
    std::uint32_t dwSizeOfRawData;
    std::uint32_t dwPointerToRawData;
};

std::uint64_t RoundUp(std::uint64_t qwValue, std::uint64_t qwAlign) {
    return (qwValue + qwAlign - 1) / qwAlign * qwAlign;
}

// Reads what the file holds of len bytes at offset and leaves the rest of dest
// as it is: headers that run past the file's end read as zeros, as the system
// maps them. False only when the file cannot be read.
bool ReadWhatTheFileHas(const FileReadAt& readAt, std::uint64_t cbFile, std::uint64_t offset,
                        std::size_t len, std::uint8_t* dest) {
    if (offset >= cbFile)
        return true;
    const auto cbThere = static_cast<std::size_t>(std::min<std::uint64_t>(len, cbFile - offset));
    return cbThere == 0 || readAt(offset, cbThere, dest);
}

// e_lfanew, once the file is long enough for a DOS header and starts with "MZ"
// ("ZM" is no image either); -1 otherwise.
std::int64_t ReadLfanew(const FileReadAt& readAt, std::uint64_t cbFile) {
    std::array<std::uint8_t, dos_header::kSize> dosBytes{};
    if (cbFile < dos_header::kSize || !readAt(0, dosBytes.size(), dosBytes.data()))
        return -1;
    const auto dos =
        CImageRecord::At(CImageReader(dosBytes.data(), dosBytes.size()), 0, dos_header::kSize);
    if (!dos || (*dos)[dos_header::kMagic] != kDosSignature)
        return -1;
    // e_lfanew is signed. The signature must be in the file: the zeros behind
    // the file's end are no "PE", 0, 0.
    const auto nLfanew = static_cast<std::int32_t>((*dos)[dos_header::kLfanew]);
    if (nLfanew < 0 ||
        static_cast<std::uint64_t>(nLfanew) + nt_headers::kSignature.cbWidth > cbFile)
        return -1;
    return nLfanew;
}

void TakeHeaderFields(const CImageRecord& nt, CFileHeaders& headers) {
    auto fileField = [&](CField field) { return nt[Within(nt_headers::kFileHeader, field)]; };
    auto optionalField = [&](CField field) {
        return nt[Within(nt_headers::kOptionalHeader, field)];
    };
    headers.dwSectionCount = fileField(file_header::kNumberOfSections);
    headers.dwSizeOfImage = optionalField(optional_header::kSizeOfImage);
    headers.dwSizeOfHeaders = optionalField(optional_header::kSizeOfHeaders);
    headers.dwSectionAlignment = optionalField(optional_header::kSectionAlignment);
    headers.dwFileAlignment = optionalField(optional_header::kFileAlignment);
    headers.qwSectionTable = std::uint64_t{headers.dwLfanew} +
                             nt_headers::kOptionalHeader.dwOffset +
                             fileField(file_header::kSizeOfOptionalHeader);
    // The views read the table at its fixed place; the headers copied cover
    // both tables, so the views see the file's bytes there.
    const std::uint64_t qwTableStart = std::max<std::uint64_t>(
        headers.qwSectionTable, std::uint64_t{headers.dwLfanew} + nt_headers::kSize);
    headers.qwHeadersEnd =
        qwTableStart + std::uint64_t{headers.dwSectionCount} * section_header::kSize;
    headers.qwBufferSize = RoundUp(headers.dwSizeOfImage, kImagePageSize);
}

std::int32_t ReadFileHeaders(const FileReadAt& readAt, std::uint64_t cbFile,
                             CFileHeaders& headers) {
    const std::int64_t nLfanew = ReadLfanew(readAt, cbFile);
    if (nLfanew < 0)
        return -2;
    headers.dwLfanew = static_cast<std::uint32_t>(nLfanew);
    // Tiny images end inside their own optional header; the rest reads as zeros.
    std::array<std::uint8_t, nt_headers::kSize> ntBytes{};
    if (!ReadWhatTheFileHas(readAt, cbFile, headers.dwLfanew, ntBytes.size(), ntBytes.data()))
        return -2;
    const auto nt =
        CImageRecord::At(CImageReader(ntBytes.data(), ntBytes.size()), 0, nt_headers::kSize);
    if (!nt || (*nt)[nt_headers::kSignature] != kNtSignature)
        return -2;
    TakeHeaderFields(*nt, headers);
    // Nothing at all to map. A SizeOfImage smaller than the headers is fine:
    // the system maps whole pages, and tiny images keep their headers past it.
    if (headers.dwSizeOfImage == 0)
        return -2;
    return 0;
}

// The table where the system reads it; headers past the file's end are zeros,
// and a zero header places nothing.
std::int32_t ReadSectionTable(const FileReadAt& readAt, std::uint64_t cbFile,
                              const CFileHeaders& headers,
                              std::vector<CSectionPlacement>& sections) {
    std::size_t cbTable = std::size_t{headers.dwSectionCount} * section_header::kSize;
    std::vector<std::uint8_t> table(cbTable);
    if (!ReadWhatTheFileHas(readAt, cbFile, headers.qwSectionTable, cbTable, table.data()))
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

// With SectionAlignment below the page size and equal to FileAlignment the
// system maps the file flat: every byte at its own offset, sections ignored.
bool IsMappedFlat(const CFileHeaders& headers) {
    return headers.dwSectionAlignment < kImagePageSize &&
           headers.dwSectionAlignment == headers.dwFileAlignment;
}

std::int32_t CopyFlat(const FileReadAt& readAt, std::uint64_t cbFile, const CFileHeaders& headers,
                      std::uint8_t* pBuffer) {
    const auto cbCopy = static_cast<std::size_t>(std::min(cbFile, headers.qwBufferSize));
    return readAt(0, cbCopy, pBuffer) ? 0 : -2;
}

// Headers: SizeOfHeaders bytes, but never less than the section table and
// never more than the file or the buffer hold.
std::int32_t CopyHeaders(const FileReadAt& readAt, std::uint64_t cbFile,
                         const CFileHeaders& headers, std::uint8_t* pBuffer) {
    std::uint64_t cbHeaders =
        std::max<std::uint64_t>(headers.dwSizeOfHeaders, headers.qwHeadersEnd);
    cbHeaders = std::min({cbHeaders, cbFile, headers.qwBufferSize});
    return readAt(0, static_cast<std::size_t>(cbHeaders), pBuffer) ? 0 : -2;
}

std::int32_t CopySection(const FileReadAt& readAt, std::uint64_t cbFile,
                         const CFileHeaders& headers, const CSectionPlacement& section,
                         std::uint8_t* pBuffer) {
    if (section.dwSizeOfRawData == 0 || section.dwPointerToRawData == 0)
        return 0; // nothing of it is in the file
    if (section.dwVirtualAddress >= headers.qwBufferSize)
        return 0;
    // A section fills whole alignment units in memory; the raw data may
    // cover all of them, but never spill into the next section's.
    std::uint64_t cbExtent =
        section.dwVirtualSize != 0 ? section.dwVirtualSize : section.dwSizeOfRawData;
    if (headers.dwSectionAlignment > 1)
        cbExtent = RoundUp(cbExtent, headers.dwSectionAlignment);
    const std::uint64_t cbCopy = std::min<std::uint64_t>(
        {section.dwSizeOfRawData, cbExtent, headers.qwBufferSize - section.dwVirtualAddress});
    // The system reads only what it maps: a SizeOfRawData that runs past the
    // file's end is refused only when the bytes copied do.
    if (std::uint64_t{section.dwPointerToRawData} + cbCopy > cbFile)
        return -2;
    return readAt(section.dwPointerToRawData, static_cast<std::size_t>(cbCopy),
                  pBuffer + section.dwVirtualAddress)
               ? 0
               : -2;
}
} // namespace

std::int32_t PlanImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             CImageLayoutPlan& plan) {
    CFileHeaders headers;
    if (ReadFileHeaders(readAt, cbFile, headers) != 0)
        return -2;
    // A 32-bit host cannot hold the 4 GiB that SizeOfImage 0xFFFFFFFF rounds up to.
    const auto cbBuffer = static_cast<std::size_t>(headers.qwBufferSize);
    if (cbBuffer != headers.qwBufferSize)
        return -2;
    plan.cbBuffer = cbBuffer;
    return 0;
}

std::int32_t CopyImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             const CImageLayoutPlan& plan, std::uint8_t* pBuffer) {
    CFileHeaders headers;
    if (ReadFileHeaders(readAt, cbFile, headers) != 0 || headers.qwBufferSize != plan.cbBuffer)
        return -2;
    if (IsMappedFlat(headers))
        return CopyFlat(readAt, cbFile, headers, pBuffer);

    std::vector<CSectionPlacement> sections;
    if (ReadSectionTable(readAt, cbFile, headers, sections) != 0 ||
        CopyHeaders(readAt, cbFile, headers, pBuffer) != 0)
        return -2;
    for (const CSectionPlacement& section : sections)
        if (CopySection(readAt, cbFile, headers, section, pBuffer) != 0)
            return -2;
    return 0;
}
