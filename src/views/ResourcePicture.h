#pragma once
// An icon, cursor or bitmap resource as the file an image reader opens: the
// resource holds the picture without the file header that .ico and .bmp
// files begin with, so it is put in front.

#include "image/ResourceWalk.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Icons of 256 pixels are often stored as PNG, whole.
bool IsPng(std::basic_string_view<std::uint8_t> bytes);
struct CPictureSize {
    std::uint32_t dwWidth;
    std::uint32_t dwHeight;
};
inline constexpr std::uint32_t kPngWidthOffset = 16; // in IHDR, the first chunk
std::optional<CPictureSize> PngSize(std::basic_string_view<std::uint8_t> bytes);

// The .ico (icons and cursors) or .bmp (bitmaps) file of the resource node at
// nIndex, and for an icon or cursor group that of the first picture it names;
// none for another type, a node without data, or data too short for its header.
std::optional<std::vector<std::uint8_t>> PictureFileBytes(const CPeImage& image, int nIndex);
// Whether the resource node is a picture the picture command can show: the
// windows grey the command out for any other.
bool IsPictureResource(const CPeImage& image, int nIndex);
