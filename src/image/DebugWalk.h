#pragma once
// The debug directory (directory 6): an array of IMAGE_DEBUG_DIRECTORY
// entries, as many as its Size holds, and the CodeView record of an entry.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

ImagePos GetDebugDirectory(const CPeImage& image);
// Size / 28 entries, cut where the buffer ends and at walk_limits::kMaxDebugEntries.
std::int32_t GetDebugEntryCount(const CPeImage& image, WalkCut* pCut = nullptr);
ImagePos GetDebugEntry(const CPeImage& image, std::int32_t nIndex);
// The entry's Type; none when it cannot be read.
std::optional<std::uint32_t> GetDebugType(const CPeImage& image, std::uint32_t dwEntry);
// The entry's data in the image (AddressOfRawData); none when that is 0, the
// data not being mapped, or outside the buffer.
ImagePos GetDebugData(const CPeImage& image, std::uint32_t dwEntry);
