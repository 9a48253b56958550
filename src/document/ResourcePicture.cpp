/*
 * Turns a resource node into a checked picture and a checked picture into a standalone file.
 * CheckPicture picks a check by resource type: icons and cursors may be PNG or DIB, bitmaps are
 * DIB, and a group is resolved to its first picture, which is then checked in the same way. The
 * DIB check computes from the header how many bytes the picture needs and refuses it when the
 * resource holds fewer. PictureFile relies on those checked sizes and offsets and only puts a file
 * header in front; a PNG needs none.
 */
#include "document/ResourcePicture.h"

#include "image/ResourceTypes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace pe;

namespace {
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Width and height are four bytes each, so a PNG must reach byte 24 before its size can be read.
constexpr std::uint32_t kPngHeaderEnd = kPngWidthOffset + 8;
constexpr std::uint16_t kIcoTypeIcon = 1;
// Compressions whose pixel bytes a header can be checked against.
constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;

using ByteView = std::basic_string_view<std::uint8_t>;

// PNG stores its numbers high byte first, unlike the other formats here. The caller must make sure
// that at + 3 lies inside the bytes.
std::uint32_t BigEndian32(ByteView bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Writes the value low byte first, in as many bytes as the field is wide: 0x1234 in a two-byte
// field becomes 34 12. Higher bytes are dropped, and out must already be large enough, since
// nothing is grown here.
void Put(std::vector<std::uint8_t>& out, std::size_t at, pe::CField field, std::uint32_t dwValue) {
    for (std::uint32_t i = 0; i < field.cbWidth; ++i)
        out[at + field.dwOffset + i] = static_cast<std::uint8_t>(dwValue >> (8 * i));
}

bool IsDibBitCount(std::uint32_t dwBitCount) {
    switch (dwBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Bytes between the header and the pixels. A biClrUsed of 0 means the full table up to 8 bits, so
// 4 bits give 16 entries, while 24 bits give none. A count that is set is taken at any depth, as
// deeper bitmaps may carry a table too.
std::uint64_t PaletteSize(const CImageRecord& header) {
    const std::uint32_t dwBitCount = header[bitmap_info_header::kBiBitCount];
    std::uint64_t qwColors = header[bitmap_info_header::kBiClrUsed];
    if (qwColors == 0 && dwBitCount <= 8)
        qwColors = std::uint64_t{1} << dwBitCount;
    std::uint64_t cb = qwColors * bitmap_info_header::kPaletteEntrySize;
    // A plain info header is followed by three DWORD colour masks. Larger headers hold the masks
    // inside themselves, where biSize already counts them.
    if (header[bitmap_info_header::kBiCompression] == bitmap_info_header::kBitFields &&
        header[bitmap_info_header::kBiSize] == bitmap_info_header::kSize)
        cb += 3 * 4;
    return cb;
}

// Bytes of nRows rows of nWidth pixels, each row padded to 4 bytes; none
// when they are more than cbLimit (so no product can overflow).
std::optional<std::uint64_t> RowBytes(std::uint64_t qwWidth, std::uint32_t dwBitCount,
                                      std::uint64_t qwRows, std::uint64_t cbLimit) {
    // Rounds the row's bits up to whole DWORDs: 5 pixels at 24 bits are 120 bits, so 4 DWORDs or
    // 16 bytes.
    const std::uint64_t cbStride = (qwWidth * dwBitCount + 31) / 32 * 4;
    // Dividing the limit instead of multiplying the stride keeps the test itself from overflowing;
    // zero rows skip the division and need 0 bytes.
    if (qwRows != 0 && cbStride > cbLimit / qwRows)
        return std::nullopt;
    return cbStride * qwRows;
}

// A DIB whose header, colour table and pixels all lie in the bytes; an
// icon's height counts its mask too, which follows the colours at 1 bit.
std::optional<CCheckedPicture> CheckDib(ByteView bytes, PictureFormat eFormat) {
    const CImageReader reader(bytes.data(), bytes.size());
    auto header = CImageRecord::At(reader, 0, bitmap_info_header::kSize);
    if (!header)
        return std::nullopt;
    const std::uint32_t cbHeader = (*header)[bitmap_info_header::kBiSize];
    const std::uint32_t dwBitCount = (*header)[bitmap_info_header::kBiBitCount];
    const std::uint32_t dwCompression = (*header)[bitmap_info_header::kBiCompression];
    // Both are signed in the format: a negative height marks a bitmap stored top row first.
    const auto nWidth = static_cast<std::int32_t>((*header)[bitmap_info_header::kBiWidth]);
    const auto nHeight = static_cast<std::int32_t>((*header)[bitmap_info_header::kBiHeight]);
    const bool bIcon = eFormat == PictureFormat::IconDib;
    // A header longer than the plain one is accepted, as only the common leading fields are read
    // and biSize places what follows. Top-down order is allowed for bitmaps but not for icons.
    if (cbHeader < bitmap_info_header::kSize || !IsDibBitCount(dwBitCount) || nWidth <= 0 ||
        nHeight == 0 || (bIcon && nHeight < 0))
        return std::nullopt;
    const std::uint64_t qwWidth = static_cast<std::uint64_t>(nWidth);
    // Widened before abs, because the lowest 32-bit height, -2147483648, has no positive 32-bit
    // counterpart.
    const std::uint64_t qwRows = static_cast<std::uint64_t>(std::abs(std::int64_t{nHeight}));
    const std::uint64_t qwPixelOffset = std::uint64_t{cbHeader} + PaletteSize(*header);
    // Must precede the subtraction below, which is unsigned and would wrap to a huge remainder.
    if (qwPixelOffset > bytes.size())
        return std::nullopt;
    const std::uint64_t cbLeft = bytes.size() - qwPixelOffset;

    std::optional<std::uint64_t> cbPixels;
    if (dwCompression == kCompressionRgb || dwCompression == bitmap_info_header::kBitFields) {
        // An icon 32 pixels wide at 4 bits with a biHeight of 64 has 32 colour rows of 16 bytes
        // and 32 mask rows of 4: 512 + 128 = 640 bytes. The mask is measured only against what the
        // colours leave over.
        const std::uint64_t qwColourRows = bIcon ? qwRows / 2 : qwRows;
        cbPixels = RowBytes(qwWidth, dwBitCount, qwColourRows, cbLeft);
        if (cbPixels && bIcon) {
            const auto cbMask = RowBytes(qwWidth, 1, qwColourRows, cbLeft - *cbPixels);
            cbPixels = cbMask ? std::optional(*cbPixels + *cbMask) : std::nullopt;
        }
    } else if (!bIcon && (dwCompression == kCompressionRle8 || dwCompression == kCompressionRle4)) {
        // Run-length pixels say their own length; a top-down one has none.
        const std::uint32_t cbImage = (*header)[bitmap_info_header::kBiSizeImage];
        if (cbImage != 0 && nHeight > 0)
            cbPixels = cbImage;
    }
    // A run-length size comes straight from the header and meets the limit only here. Compressions
    // not handled above leave cbPixels empty and are refused too.
    if (!cbPixels || *cbPixels > cbLeft)
        return std::nullopt;

    CCheckedPicture picture;
    picture.eFormat = eFormat;
    picture.dwWidth = static_cast<std::uint32_t>(qwWidth);
    picture.dwHeight = static_cast<std::uint32_t>(bIcon ? qwRows / 2 : qwRows);
    picture.wBitCount = static_cast<std::uint16_t>(dwBitCount);
    // An icon with a biHeight of 1 gets this far with no colour rows, since 1 / 2 is 0.
    if (picture.dwHeight == 0)
        return std::nullopt;
    // Bytes behind the pixels are left out, so the file sizes written later count only the
    // picture.
    const std::size_t cbPicture = static_cast<std::size_t>(qwPixelOffset + *cbPixels);
    picture.vecBytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cbPicture));
    picture.cbPixelOffset = static_cast<std::size_t>(qwPixelOffset);
    return picture;
}

// Keeps all the bytes, since no length is worked out for a PNG; wBitCount and cbPixelOffset stay
// 0.
std::optional<CCheckedPicture> CheckPng(ByteView bytes) {
    const std::optional<CPictureSize> size = PngSize(bytes);
    if (!size || size->dwWidth == 0 || size->dwHeight == 0)
        return std::nullopt;
    CCheckedPicture picture;
    picture.eFormat = PictureFormat::Png;
    picture.dwWidth = size->dwWidth;
    picture.dwHeight = size->dwHeight;
    picture.vecBytes.assign(bytes.begin(), bytes.end());
    return picture;
}

std::optional<CCheckedPicture> CheckIcon(ByteView bytes) {
    // The resource type does not tell the two forms apart, so the leading bytes decide.
    if (IsPng(bytes))
        return CheckPng(bytes);
    return CheckDib(bytes, PictureFormat::IconDib);
}

// An .ico file of the one picture: the directory, its entry, the picture.
std::vector<std::uint8_t> IcoFile(const CCheckedPicture& picture) {
    const std::size_t cbHead = icon_dir::kSize + ico_file_entry::kSize;
    // Sized whole first: GCC 12 misreads an insert at the end as an overflow.
    std::vector<std::uint8_t> file(cbHead + picture.vecBytes.size());
    // The vector starts zero-filled, so header fields not written here, such as the reserved ones,
    // are 0.
    Put(file, 0, icon_dir::kType, kIcoTypeIcon);
    Put(file, 0, icon_dir::kCount, 1);
    // Sizes of 256 and more are written as 0.
    const std::size_t at = icon_dir::kSize;
    // The field is one byte wide: 48 is written as 48, while 256 would not fit.
    Put(file, at, ico_file_entry::kWidth, picture.dwWidth < 256 ? picture.dwWidth : 0);
    Put(file, at, ico_file_entry::kHeight, picture.dwHeight < 256 ? picture.dwHeight : 0);
    Put(file, at, ico_file_entry::kPlanes, 1);
    Put(file, at, ico_file_entry::kBitCount, picture.wBitCount);
    Put(file, at, ico_file_entry::kBytesInRes, static_cast<std::uint32_t>(picture.vecBytes.size()));
    // The only picture follows the directory and its single entry: 6 + 16 = 22.
    Put(file, at, ico_file_entry::kImageOffset, static_cast<std::uint32_t>(cbHead));
    std::copy(picture.vecBytes.begin(), picture.vecBytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(cbHead));
    return file;
}

// A .bmp file: the file header says where the pixels begin, behind the
// info header and the palette.
std::vector<std::uint8_t> BmpFile(const CCheckedPicture& picture) {
    std::vector<std::uint8_t> file(bitmap_file_header::kSize + picture.vecBytes.size());
    Put(file, 0, bitmap_file_header::kType, bitmap_file_header::kTypeValue);
    Put(file, 0, bitmap_file_header::kFileSize,
        static_cast<std::uint32_t>(bitmap_file_header::kSize + picture.vecBytes.size()));
    // cbPixelOffset counts from the info header, so the file header's 14 bytes are added: a
    // 40-byte header with 16 palette entries gives 14 + 40 + 64 = 118.
    Put(file, 0, bitmap_file_header::kOffBits,
        static_cast<std::uint32_t>(bitmap_file_header::kSize + picture.cbPixelOffset));
    std::copy(picture.vecBytes.begin(), picture.vecBytes.end(),
              file.begin() + bitmap_file_header::kSize);
    return file;
}

// The first language of the icon (or cursor) named by the group's first
// entry: the group holds only sizes, its pictures are resources of their own.
std::optional<int> FirstPictureOfGroup(const CResourceTree& tree, ByteView group,
                                       std::uint16_t wPictureType) {
    const CImageReader reader(group.data(), group.size());
    if (reader.Field(0, icon_dir::kCount).value_or(0) == 0)
        return std::nullopt;
    auto id = reader.Field(icon_dir::kSize, group_icon_entry::kId);
    if (!id)
        return std::nullopt;
    // Ids are unique only within a type, so an icon and a cursor may share one; the type test
    // keeps them apart. A name without language children is passed over.
    for (std::size_t i = 0; i < tree.vecNodes.size(); ++i) {
        const CResourceNode& node = tree.vecNodes[i];
        if (node.eLevel == ResourceLevel::Name && ResourceId(node.dwName) == *id &&
            ResourceTypeOf(tree, static_cast<int>(i)) == wPictureType && !node.vecChildren.empty())
            return node.vecChildren.front();
    }
    return std::nullopt;
}
} // namespace

bool IsPng(ByteView bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::optional<CPictureSize> PngSize(ByteView bytes) {
    // The length test keeps BigEndian32 inside the bytes, since a matching signature only proves
    // the first eight.
    if (!IsPng(bytes) || bytes.size() < kPngHeaderEnd)
        return std::nullopt;
    return CPictureSize{BigEndian32(bytes, kPngWidthOffset),
                        BigEndian32(bytes, kPngWidthOffset + 4)};
}

std::optional<CCheckedPicture> CheckPicture(const CPeImage& image, int nIndex) {
    const CResourceTree& tree = image.GetResourceTree();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tree.vecNodes.size())
        return std::nullopt;
    const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nIndex)];
    // Only a leaf with a target has bytes to check; directories, including type and name nodes,
    // end here.
    if (node.IsDirectory() || !node.target)
        return std::nullopt;
    auto data = ResourceData(image, *node.target);
    auto type = ResourceTypeOf(tree, nIndex);
    if (!data || !type)
        return std::nullopt;
    switch (*type) {
    case resource_type::kIcon:
        return CheckIcon(data->bytes);
    case resource_type::kCursor:
        // A cursor resource puts its hotspot before the picture. The size test also keeps substr
        // from throwing when the data is shorter than that.
        if (data->bytes.size() < cursor_resource::kBitmapOffset)
            return std::nullopt;
        return CheckIcon(data->bytes.substr(cursor_resource::kBitmapOffset));
    case resource_type::kBitmap:
        return CheckDib(data->bytes, PictureFormat::Bitmap);
    case resource_type::kGroupIcon:
    case resource_type::kGroupCursor: {
        const std::uint16_t wPicture =
            *type == resource_type::kGroupIcon ? resource_type::kIcon : resource_type::kCursor;
        // Cursor groups share the layout of icon groups as far as the count and the id are
        // concerned, so one lookup serves both.
        auto picture = FirstPictureOfGroup(tree, data->bytes, wPicture);
        // A group names pictures, never groups, so this goes one step deep.
        if (!picture || ResourceTypeOf(tree, *picture) != wPicture)
            return std::nullopt;
        // The index now has an icon or cursor type, so the second call takes one of those cases
        // and cannot come back here.
        return CheckPicture(image, *picture);
    }
    default:
        return std::nullopt;
    }
}

std::vector<std::uint8_t> PictureFile(const CCheckedPicture& picture) {
    switch (picture.eFormat) {
    case PictureFormat::IconDib:
        return IcoFile(picture);
    case PictureFormat::Bitmap:
        return BmpFile(picture);
    case PictureFormat::Png:
        break;
    }
    // A PNG resource is already a complete file and goes out unchanged.
    return picture.vecBytes;
}

std::optional<std::vector<std::uint8_t>> PictureFileBytes(const CPeImage& image, int nIndex) {
    std::optional<CCheckedPicture> picture = CheckPicture(image, nIndex);
    if (!picture)
        return std::nullopt;
    return PictureFile(*picture);
}

// Runs the whole check, including the copy of the picture's bytes, so its answer agrees with
// CheckPicture; the cost grows with the picture.
bool IsPictureResource(const CPeImage& image, int nIndex) {
    return CheckPicture(image, nIndex).has_value();
}
