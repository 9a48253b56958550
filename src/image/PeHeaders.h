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
std::int32_t GetSectionCount(const CImageReader& image);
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
