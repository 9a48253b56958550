/*
 * Finds the headers, sections and data directories of an image buffer and maps RVAs through its
 * section table. The lookups form a chain: the DOS header leads to the NT headers, whose signature
 * must hold before the file and optional headers are given, and these lead to the sections and
 * directories. Nothing is kept between calls, so each function follows the chain again from offset
 * 0. A broken link gives no position, which the later steps pass on.
 */
#include "image/PeHeaders.h"

using namespace pe;

namespace {
// A position survives only while it points at a byte of the buffer.
ImagePos PosIfInside(const CImageReader& image, std::uint64_t offset) {
    // Only the first byte is tested; whoever reads a field from the position must still check that
    // the whole field fits.
    if (offset >= image.Size())
        return std::nullopt;
    return static_cast<std::uint32_t>(offset);
}

// Both signatures hold: the NT headers' position.
ImagePos ValidNtHeaders(const CImageReader& image) {
    ImagePos nt = GetNtHeaders(image);
    // A signature that runs past the buffer reads as none, which is unequal to the constant and so
    // fails as well.
    if (!nt || image.Field(*nt, nt_headers::kSignature) != kNtSignature)
        return std::nullopt;
    return nt;
}

// The end is taken in 32 bits, as the loader does.
bool SectionHolds(const CImageRecord& section, std::uint32_t rva) {
    std::uint32_t va = section[section_header::kVirtualAddress];
    // The sum may wrap: an address of 0xFFFFF000 with a size of 0x2000 ends at 0x1000, and such a
    // section holds no RVA at all.
    std::uint32_t end = va + section[section_header::kVirtualSize];
    return va <= rva && rva < end;
}

// Calls visit(position, header) for each of the NumberOfSections headers that
// lie in the buffer, every header examined, until visit returns true.
template <typename Visit> bool ForEachTableSection(const CImageReader& image, Visit visit) {
    // The count is -1 without valid headers, so the test below covers both that and an empty
    // table. The result is true only when visit ended the walk.
    std::int32_t nCount = GetSectionCount(image);
    ImagePos first = GetFirstSection(image);
    if (nCount <= 0 || !first)
        return false;
    for (std::int32_t i = 0; i < nCount; ++i) {
        std::uint64_t offset =
            *first + std::uint64_t{section_header::kSize} * static_cast<std::uint32_t>(i);
        auto section = CImageRecord::At(image, offset, section_header::kSize);
        // Headers lie one after another, so once one does not fit, no later one can.
        if (!section)
            return false;
        if (visit(static_cast<std::uint32_t>(offset), *section))
            return true;
    }
    return false;
}
} // namespace

bool IsValidPe(const CImageReader& image) {
    return ValidNtHeaders(image).has_value();
}

ImagePos GetNtHeaders(const CImageReader& image) {
    if (image.Field(0, dos_header::kMagic) != kDosSignature)
        return std::nullopt;
    auto lfanew = image.Field(0, dos_header::kLfanew);
    // The offset is signed: 0x80000000 and above are refused. An offset of 0 passes here and fails
    // only at the signature test in ValidNtHeaders.
    if (!lfanew || static_cast<std::int32_t>(*lfanew) < 0)
        return std::nullopt;
    return PosIfInside(image, *lfanew);
}

ImagePos GetFileHeader(const CImageReader& image) {
    ImagePos nt = ValidNtHeaders(image);
    return nt ? PosIfInside(image, std::uint64_t{*nt} + nt_headers::kFileHeader.dwOffset)
              : std::nullopt;
}

ImagePos GetOptionalHeader(const CImageReader& image) {
    ImagePos nt = ValidNtHeaders(image);
    return nt ? PosIfInside(image, std::uint64_t{*nt} + nt_headers::kOptionalHeader.dwOffset)
              : std::nullopt;
}

bool IsPe32Plus(const CImageReader& image) {
    ImagePos optional = GetOptionalHeader(image);
    // Magic is the first field in both forms of the optional header, so it can be read before the
    // form is known.
    return optional && image.Field(*optional, optional_header64::kMagic) == kMagicPe32Plus;
}

std::optional<std::uint64_t> GetDataDirectoryArray(const CImageReader& image) {
    ImagePos optional = GetOptionalHeader(image);
    if (!optional)
        return std::nullopt;
    const CField array =
        IsPe32Plus(image) ? optional_header64::kDataDirectory : optional_header::kDataDirectory;
    return std::uint64_t{*optional} + array.dwOffset;
}

// Returns -1 without valid headers, which keeps that case apart from an image with 0 sections.
std::int32_t GetSectionCount(const CImageReader& image) {
    ImagePos fileHeader = GetFileHeader(image);
    if (!fileHeader)
        return -1;
    auto count = image.Field(*fileHeader, file_header::kNumberOfSections);
    return count ? static_cast<std::int32_t>(*count) : -1;
}

ImagePos GetFirstSection(const CImageReader& image) {
    ImagePos optional = GetOptionalHeader(image);
    if (!optional)
        return std::nullopt;
    std::uint64_t qwTableOffset = optional_header::kSize;
    if (IsPe32Plus(image)) {
        // The file header lies before the optional header, which was found inside the buffer, so
        // this dereference has a value.
        auto sizeOfOptional =
            image.Field(*GetFileHeader(image), file_header::kSizeOfOptionalHeader);
        if (!sizeOfOptional)
            return std::nullopt;
        qwTableOffset = *sizeOfOptional;
    }
    return PosIfInside(image, std::uint64_t{*optional} + qwTableOffset);
}

// Knows nothing of NumberOfSections: a caller that wants only the table's own headers must count
// them itself.
ImagePos GetNextSection(const CImageReader& image, ImagePos section) {
    if (!section)
        return std::nullopt;
    auto va = image.Field(*section, section_header::kVirtualAddress);
    auto raw = image.Field(*section, section_header::kPointerToRawData);
    if (!va || !raw || (*va == 0 && *raw == 0))
        return std::nullopt;
    std::uint64_t next = std::uint64_t{*section} + section_header::kSize;
    if (!image.Fits(next, 1, section_header::kSize))
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::uint32_t RvaToOffset(const CImageReader& image, std::uint32_t rva) {
    // An RVA in no section, such as one in the headers, is returned unchanged, as is any RVA when
    // the headers are not valid.
    std::uint32_t offset = rva;
    ForEachTableSection(image, [&](std::uint32_t, const CImageRecord& section) {
        if (!SectionHolds(section, rva))
            return false;
        // For a section at 0x1000 with its raw data at 0x400, the RVA 0x1234 gives 0x634.
        offset = section[section_header::kPointerToRawData] +
                 (rva - section[section_header::kVirtualAddress]);
        return true;
    });
    return offset;
}

ImagePos GetDataDirectory(const CImageReader& image, int index) {
    auto array = GetDataDirectoryArray(image);
    if (!array || index < 0 || index >= static_cast<int>(data_directory::kCount))
        return std::nullopt;
    const std::uint64_t qwEntry =
        std::uint64_t{*array} + std::uint64_t{data_directory::kSize} * static_cast<unsigned>(index);
    auto va = image.Field(qwEntry, data_directory::kVirtualAddress);
    // Position 0 lies inside the buffer, so PosIfInside would accept an absent directory as the
    // DOS header.
    if (!va || *va == 0)
        return std::nullopt;
    return PosIfInside(image, *va);
}

std::string ReadSectionName(const CImageReader& image, std::uint32_t section) {
    std::string strName;
    // A name that fills all its bytes has no zero behind it, so the width has to end the loop.
    for (std::uint32_t i = 0; i < section_header::kName.cbWidth; ++i) {
        auto ch = image.U8(std::uint64_t{section} + section_header::kName.dwOffset + i);
        if (!ch || *ch == 0)
            break;
        strName.push_back(static_cast<char>(*ch));
    }
    return strName;
}

std::string SectionNameOfRva(const CImageReader& image, std::uint32_t rva) {
    std::string strName = "UnKnown";
    ForEachTableSection(image, [&](std::uint32_t position, const CImageRecord& section) {
        if (!SectionHolds(section, rva))
            return false;
        strName = ReadSectionName(image, position);
        return true;
    });
    return strName;
}
