#include "image/PeHeaders.h"

namespace {
// Field offsets inside a section header.
constexpr std::uint32_t kSecVirtualSize = 8;
constexpr std::uint32_t kSecVirtualAddress = 12;
constexpr std::uint32_t kSecPointerToRawData = 20;
constexpr std::uint32_t kSectionNameLength = 8;

// A position survives only while it points at a byte of the buffer.
ImagePos PosIfInside(const CImageReader& image, std::uint64_t offset) {
    if (offset >= image.Size())
        return std::nullopt;
    return static_cast<std::uint32_t>(offset);
}

// Both signatures hold: the NT headers' position.
ImagePos ValidNtHeaders(const CImageReader& image) {
    ImagePos nt = GetNtHeaders(image);
    if (!nt || image.U32(*nt) != pe::kNtSignature)
        return std::nullopt;
    return nt;
}

bool SectionHolds(const CImageReader& image, std::uint32_t section, std::uint32_t rva) {
    auto va = image.U32(section + std::uint64_t{kSecVirtualAddress});
    auto vsize = image.U32(section + std::uint64_t{kSecVirtualSize});
    if (!va || !vsize)
        return false;
    // The end is taken in 32 bits, as the loader does.
    std::uint32_t end = *va + *vsize;
    return *va <= rva && rva < end;
}

// Calls visit(section) for each of the NumberOfSections headers that lie in the
// buffer, every header examined, until visit returns true.
template <typename Visit> bool ForEachTableSection(const CImageReader& image, Visit visit) {
    std::int32_t nCount = GetSectionCount(image);
    ImagePos first = GetFirstSection(image);
    if (nCount <= 0 || !first)
        return false;
    for (std::int32_t i = 0; i < nCount; ++i) {
        std::uint64_t offset =
            *first + std::uint64_t{pe::kSectionHeaderSize} * static_cast<std::uint32_t>(i);
        if (!image.Fits(offset, 1, pe::kSectionHeaderSize))
            return false;
        if (visit(static_cast<std::uint32_t>(offset)))
            return true;
    }
    return false;
}
} // namespace

bool IsValidPe(const CImageReader& image) {
    return ValidNtHeaders(image).has_value();
}

ImagePos GetNtHeaders(const CImageReader& image) {
    if (image.U16(0) != pe::kDosSignature)
        return std::nullopt;
    auto lfanew = image.U32(pe::kOffsetLfanew);
    if (!lfanew || static_cast<std::int32_t>(*lfanew) < 0)
        return std::nullopt;
    return PosIfInside(image, *lfanew);
}

ImagePos GetFileHeader(const CImageReader& image) {
    ImagePos nt = ValidNtHeaders(image);
    return nt ? PosIfInside(image, std::uint64_t{*nt} + pe::kFileHeaderOffset) : std::nullopt;
}

ImagePos GetOptionalHeader(const CImageReader& image) {
    ImagePos nt = ValidNtHeaders(image);
    return nt ? PosIfInside(image, std::uint64_t{*nt} + pe::kOptionalHeaderOffset) : std::nullopt;
}

std::int32_t GetSectionCount(const CImageReader& image) {
    ImagePos fileHeader = GetFileHeader(image);
    if (!fileHeader)
        return -1;
    auto count = image.U16(std::uint64_t{*fileHeader} + 2);
    return count ? static_cast<std::int32_t>(*count) : -1;
}

ImagePos GetFirstSection(const CImageReader& image) {
    ImagePos optional = GetOptionalHeader(image);
    return optional ? PosIfInside(image, std::uint64_t{*optional} + pe::kSectionTableOffset)
                    : std::nullopt;
}

ImagePos GetNextSection(const CImageReader& image, ImagePos section) {
    if (!section)
        return std::nullopt;
    auto va = image.U32(std::uint64_t{*section} + kSecVirtualAddress);
    auto raw = image.U32(std::uint64_t{*section} + kSecPointerToRawData);
    if (!va || !raw || (*va == 0 && *raw == 0))
        return std::nullopt;
    std::uint64_t next = std::uint64_t{*section} + pe::kSectionHeaderSize;
    if (!image.Fits(next, 1, pe::kSectionHeaderSize))
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::uint32_t RvaToOffset(const CImageReader& image, std::uint32_t rva) {
    std::uint32_t offset = rva;
    ForEachTableSection(image, [&](std::uint32_t section) {
        if (!SectionHolds(image, section, rva))
            return false;
        std::uint32_t va = *image.U32(section + std::uint64_t{kSecVirtualAddress});
        std::uint32_t raw = *image.U32(section + std::uint64_t{kSecPointerToRawData});
        offset = raw + (rva - va);
        return true;
    });
    return offset;
}

ImagePos GetDataDirectory(const CImageReader& image, int index) {
    ImagePos optional = GetOptionalHeader(image);
    if (!optional || index < 0 || index >= static_cast<int>(pe::kDataDirectoryCount))
        return std::nullopt;
    // index is 0 to 15 here.
    auto va = image.U32(std::uint64_t{*optional} + pe::kDataDirectoryOffset +
                        8u * static_cast<std::uint32_t>(index));
    if (!va || *va == 0)
        return std::nullopt;
    return PosIfInside(image, *va);
}

std::string ReadSectionName(const CImageReader& image, std::uint32_t section) {
    std::string strName;
    for (std::uint32_t i = 0; i < kSectionNameLength; ++i) {
        auto ch = image.U8(std::uint64_t{section} + i);
        if (!ch || *ch == 0)
            break;
        strName.push_back(static_cast<char>(*ch));
    }
    return strName;
}

std::string SectionNameOfRva(const CImageReader& image, std::uint32_t rva) {
    std::string strName = "UnKnown";
    ForEachTableSection(image, [&](std::uint32_t section) {
        if (!SectionHolds(image, section, rva))
            return false;
        strName = ReadSectionName(image, section);
        return true;
    });
    return strName;
}
