#pragma once
// An icon, cursor or bitmap resource as a checked picture: its size, its bit
// count and its bytes, cut to what its header names and only when all of
// them are in the resource. Windows draw from this alone; an image reader
// gets it as the .ico, .bmp or .png file the resource holds without its
// file header.

#include "image/ResourceWalk.h"

#include <cstddef>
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

enum class PictureFormat {
    IconDib, // an icon's or cursor's colours with its mask below, as CreateIconFromResourceEx takes
             // them
    Bitmap,  // a device-independent bitmap
    Png,     // a whole PNG file, as large icons are stored
};

struct CCheckedPicture {
    PictureFormat eFormat = PictureFormat::Bitmap;
    std::uint32_t dwWidth = 0;   // pixels, never 0
    std::uint32_t dwHeight = 0;  // pixels, never 0; an icon's without its mask
    std::uint16_t wBitCount = 0; // of the DIB; 0 for a PNG, which says its own
    // A DIB's header, colour table and pixel bytes (an icon's mask too), or the
    // whole PNG: every byte the header names, and nothing behind them.
    std::vector<std::uint8_t> vecBytes;
    // Where a DIB's pixel bytes begin in vecBytes; 0 for a PNG.
    std::size_t cbPixelOffset = 0;
};

// The picture of the resource node at nIndex, and for an icon or cursor
// group that of the first picture it names; none for another type, a node
// without data, or a header whose pixels are not all in the resource.
std::optional<CCheckedPicture> CheckPicture(const CPeImage& image, int nIndex);

// The .ico (icons and cursors), .bmp (bitmaps) or .png file of the picture.
std::vector<std::uint8_t> PictureFile(const CCheckedPicture& picture);

// CheckPicture, then PictureFile.
std::optional<std::vector<std::uint8_t>> PictureFileBytes(const CPeImage& image, int nIndex);
// Whether the resource node is a picture the picture command can show: the
// windows grey the command out for any other.
bool IsPictureResource(const CPeImage& image, int nIndex);
