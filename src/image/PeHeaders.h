#pragma once
// Header functions over one image buffer in memory layout. A position is an
// offset from the buffer's first byte, which in memory layout is also the RVA;
// none (std::nullopt) stands for the absent position.

#include "image/ImageReader.h"

#include <cstdint>
#include <optional>
#include <string>

using ImagePos = std::optional<std::uint32_t>;

namespace pe {
inline constexpr std::uint16_t kDosSignature = 0x5A4D;    // "MZ"
inline constexpr std::uint32_t kNtSignature = 0x00004550; // "PE", 0, 0
inline constexpr std::uint32_t kOffsetLfanew = 0x3C;
inline constexpr std::uint32_t kFileHeaderOffset = 4;      // from the NT headers
inline constexpr std::uint32_t kOptionalHeaderOffset = 24; // from the NT headers
inline constexpr std::uint32_t kDataDirectoryOffset = 96;  // from the optional header
inline constexpr std::uint32_t kSectionTableOffset = 224;  // from the optional header
inline constexpr std::uint32_t kSectionHeaderSize = 40;
// Fields of a section header.
inline constexpr std::uint32_t kSectionVirtualSize = 8;
inline constexpr std::uint32_t kSectionVirtualAddress = 12;
inline constexpr std::uint32_t kSectionPointerToRawData = 20;
inline constexpr std::uint32_t kDataDirectoryCount = 16;
inline constexpr int kDirExport = 0;
inline constexpr int kDirImport = 1;
inline constexpr int kDirBaseReloc = 5;
} // namespace pe

bool IsValidPe(const CImageReader& image);
// The NT headers after the "MZ" test alone; none when e_lfanew leaves the buffer.
ImagePos GetNtHeaders(const CImageReader& image);
ImagePos GetFileHeader(const CImageReader& image);
ImagePos GetOptionalHeader(const CImageReader& image);
std::int32_t GetSectionCount(const CImageReader& image);
ImagePos GetFirstSection(const CImageReader& image);
// The header after the given one while that one has a VirtualAddress or a
// PointerToRawData; none at the buffer's end.
ImagePos GetNextSection(const CImageReader& image, ImagePos section);
std::uint32_t RvaToOffset(const CImageReader& image, std::uint32_t rva);
// The i-th data directory's VirtualAddress as a position; none when it is 0,
// outside the buffer, or the headers are not valid.
ImagePos GetDataDirectory(const CImageReader& image, int index);
// A section's name: at most its 8 Name bytes, up to the first zero.
std::string ReadSectionName(const CImageReader& image, std::uint32_t section);
// The name of the first section that holds the RVA, or "UnKnown".
std::string SectionNameOfRva(const CImageReader& image, std::uint32_t rva);
