#pragma once
// Header functions over one image buffer in memory layout. A position is an
// offset from the buffer's first byte, which in memory layout is also the RVA;
// none (std::nullopt) stands for the absent position.

#include "cmn/ImageReader.h"
#include "cmn/PeFormat.h"

#include <cstdint>
#include <optional>
#include <string>

using ImagePos = std::optional<std::uint32_t>;

bool IsValidPe(const CImageReader& image);
// The NT headers after the "MZ" test alone; none when e_lfanew leaves the buffer.
ImagePos GetNtHeaders(const CImageReader& image);
ImagePos GetFileHeader(const CImageReader& image);
ImagePos GetOptionalHeader(const CImageReader& image);
// The optional header's Magic says PE32+ (0x020B): its 64-bit layout applies.
bool IsPe32Plus(const CImageReader& image);
// The data directory array: 96 bytes into a PE32 optional header, 112 into a
// PE32+ one, which may lie past the buffer's end; none without valid headers.
std::optional<std::uint64_t> GetDataDirectoryArray(const CImageReader& image);
std::int32_t GetSectionCount(const CImageReader& image);
// PE32: 224 bytes into the optional header, whatever SizeOfOptionalHeader says.
// PE32+: SizeOfOptionalHeader bytes into it, where the system finds the table.
ImagePos GetFirstSection(const CImageReader& image);
// The header after the given one while that one has a VirtualAddress or a
// PointerToRawData; none at the buffer's end.
ImagePos GetNextSection(const CImageReader& image, ImagePos section);
std::uint32_t RvaToOffset(const CImageReader& image, std::uint32_t rva);
// The i-th data directory's VirtualAddress as a position; none when it is 0,
// outside the buffer, or the headers are not valid.
ImagePos GetDataDirectory(const CImageReader& image, int index);
// A section's name: at most its Name bytes, up to the first zero.
std::string ReadSectionName(const CImageReader& image, std::uint32_t section);
// The name of the first section that holds the RVA, or "UnKnown".
std::string SectionNameOfRva(const CImageReader& image, std::uint32_t rva);
