/*
 * Rebuilds a standalone image file from a resource node's bytes. PictureFileBytes reads the data
 * and chooses by type: a PNG icon is copied unchanged, other icons and cursors get an icon
 * directory in front, bitmaps get a file header, and a group is resolved to its first picture and
 * handled as that one. IsPictureResource turns the same result into a yes or no.
 */
#include "views/ResourcePicture.h"

#include "views/ResourceText.h"

#include <algorithm>
#include <array>

using namespace pe;

namespace {
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kPngHeaderEnd = kPngWidthOffset + 8;
// Written for cursors as well: their hot spot is dropped, so the file is that of a plain icon.
constexpr std::uint16_t kIcoTypeIcon = 1;

// Widens the shifted bytes first, so that one of 0x80 or more does not move into the sign of an
// int. There is no bounds check: the caller must have four bytes from at.
std::uint32_t BigEndian32(std::basic_string_view<std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Writes the low cbWidth bytes of dwValue, lowest first, at the field's offset: 0x1234 in a
// two-byte field becomes 0x34, 0x12. Higher bits are dropped, and out must already reach past the
// field.
void Put(std::vector<std::uint8_t>& out, pe::CField field, std::uint32_t dwValue) {
    for (std::uint32_t i = 0; i < field.cbWidth; ++i)
        out[field.dwOffset + i] = static_cast<std::uint8_t>(dwValue >> (8 * i));
}

// An .ico file of the one picture: the directory, its entry, the bitmap.
std::optional<std::vector<std::uint8_t>> IcoFile(std::basic_string_view<std::uint8_t> bitmap) {
    const CImageReader reader(bitmap.data(), bitmap.size());
    auto header = CImageRecord::At(reader, 0, bitmap_info_header::kSize);
    if (!header)
        return std::nullopt;
    const std::uint32_t cbHead = icon_dir::kSize + ico_file_entry::kSize;
    std::vector<std::uint8_t> file(cbHead);
    Put(file, icon_dir::kType, kIcoTypeIcon);
    Put(file, icon_dir::kCount, 1);
    // Built apart from file because the entry's field offsets count from its own start; fields not
    // written below stay 0.
    std::vector<std::uint8_t> entry(ico_file_entry::kSize);
    // Sizes of 256 and more are written as 0; the bitmap's height counts the mask too.
    const std::uint32_t dwWidth = (*header)[bitmap_info_header::kBiWidth];
    // A 48-pixel icon has biHeight 96 and is written as 48; with 512 the half is 256, so 0 is
    // written.
    const std::uint32_t dwHeight = (*header)[bitmap_info_header::kBiHeight] / 2;
    Put(entry, ico_file_entry::kWidth, dwWidth < 256 ? dwWidth : 0);
    Put(entry, ico_file_entry::kHeight, dwHeight < 256 ? dwHeight : 0);
    Put(entry, ico_file_entry::kPlanes, 1);
    Put(entry, ico_file_entry::kBitCount, (*header)[bitmap_info_header::kBiBitCount]);
    Put(entry, ico_file_entry::kBytesInRes, static_cast<std::uint32_t>(bitmap.size()));
    Put(entry, ico_file_entry::kImageOffset, cbHead);
    std::copy(entry.begin(), entry.end(), file.begin() + icon_dir::kSize);
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}

// Bytes between the info header and the pixels. With biClrUsed 0 an indexed bitmap has the full
// palette: 8 bits give 256 colours, at 4 bytes each 1024 bytes. Above 8 bits only a nonzero
// biClrUsed adds a palette.
std::uint64_t PaletteSize(const CImageRecord& header) {
    const std::uint32_t dwBitCount = header[bitmap_info_header::kBiBitCount];
    std::uint64_t qwColors = header[bitmap_info_header::kBiClrUsed];
    if (qwColors == 0 && dwBitCount <= 8)
        qwColors = std::uint64_t{1} << dwBitCount;
    std::uint64_t cb = qwColors * bitmap_info_header::kPaletteEntrySize;
    // A plain info header with BI_BITFIELDS is followed by three 4-byte colour masks; larger
    // headers hold the masks themselves, within biSize.
    if (header[bitmap_info_header::kBiCompression] == bitmap_info_header::kBitFields &&
        header[bitmap_info_header::kBiSize] == bitmap_info_header::kSize)
        cb += 3 * 4;
    return cb;
}

// A .bmp file: the file header says where the pixels begin, behind the
// info header and the palette.
std::optional<std::vector<std::uint8_t>> BmpFile(std::basic_string_view<std::uint8_t> bitmap) {
    const CImageReader reader(bitmap.data(), bitmap.size());
    auto header = CImageRecord::At(reader, 0, bitmap_info_header::kSize);
    if (!header)
        return std::nullopt;
    // For an 8-bit bitmap with a 40-byte header and a full palette this is 14 + 40 + 1024 = 1078.
    // The sum is 64 bits wide, so a huge biClrUsed cannot wrap round and pass the test below.
    const std::uint64_t qwOffBits = bitmap_file_header::kSize +
                                    std::uint64_t{(*header)[bitmap_info_header::kBiSize]} +
                                    PaletteSize(*header);
    const std::uint64_t cbFile = bitmap_file_header::kSize + std::uint64_t{bitmap.size()};
    if (qwOffBits > cbFile)
        return std::nullopt;
    std::vector<std::uint8_t> file(bitmap_file_header::kSize);
    Put(file, bitmap_file_header::kType, bitmap_file_header::kTypeValue);
    Put(file, bitmap_file_header::kFileSize, static_cast<std::uint32_t>(cbFile));
    Put(file, bitmap_file_header::kOffBits, static_cast<std::uint32_t>(qwOffBits));
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}
// The first language of the icon (or cursor) named by the group's first
// entry: the group holds only sizes, its pictures are resources of their own.
std::optional<int> FirstPictureOfGroup(const CResourceTree& tree,
                                       std::basic_string_view<std::uint8_t> group,
                                       std::uint16_t wPictureType) {
    const CImageReader reader(group.data(), group.size());
    if (reader.Field(0, icon_dir::kCount).value_or(0) == 0)
        return std::nullopt;
    // Cursor entries keep their id at the same offset as icon entries, so one field serves both.
    auto id = reader.Field(icon_dir::kSize, group_icon_entry::kId);
    if (!id)
        return std::nullopt;
    for (std::size_t i = 0; i < tree.vecNodes.size(); ++i) {
        const CResourceNode& node = tree.vecNodes[i];
        // Ids are unique within a type only, so the type must match too: icon 1 and cursor 1 may
        // both exist. A missing id or type equals no number.
        if (node.eLevel == ResourceLevel::Name && ResourceId(node.dwName) == *id &&
            ResourceTypeOf(tree, static_cast<int>(i)) == wPictureType && !node.vecChildren.empty())
            return node.vecChildren.front();
    }
    return std::nullopt;
}
} // namespace

bool IsPng(std::basic_string_view<std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::optional<CPictureSize> PngSize(std::basic_string_view<std::uint8_t> bytes) {
    if (!IsPng(bytes) || bytes.size() < kPngHeaderEnd)
        return std::nullopt;
    return CPictureSize{BigEndian32(bytes, kPngWidthOffset),
                        BigEndian32(bytes, kPngWidthOffset + 4)};
}

std::optional<std::vector<std::uint8_t>> PictureFileBytes(const CPeImage& image, int nIndex) {
    const CResourceTree& tree = image.GetResourceTree();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tree.vecNodes.size())
        return std::nullopt;
    const CResourceNode& node = tree.vecNodes[static_cast<std::size_t>(nIndex)];
    if (node.IsDirectory() || !node.target)
        return std::nullopt;
    auto data = ResourceData(image, *node.target);
    auto type = ResourceTypeOf(tree, nIndex);
    if (!data || !type)
        return std::nullopt;
    switch (*type) {
    case resource_type::kIcon:
        if (IsPng(data->bytes))
            return std::vector<std::uint8_t>(data->bytes.begin(), data->bytes.end());
        return IcoFile(data->bytes);
    case resource_type::kCursor:
        // substr throws when its start lies past the end, so shorter data leaves first. Data of
        // just the hot spot gives an empty view, which IcoFile turns down.
        if (data->bytes.size() < cursor_resource::kBitmapOffset)
            return std::nullopt;
        return IcoFile(data->bytes.substr(cursor_resource::kBitmapOffset));
    case resource_type::kBitmap:
        return BmpFile(data->bytes);
    case resource_type::kGroupIcon:
    case resource_type::kGroupCursor: {
        const std::uint16_t wPicture =
            *type == resource_type::kGroupIcon ? resource_type::kIcon : resource_type::kCursor;
        auto picture = FirstPictureOfGroup(tree, data->bytes, wPicture);
        // A group names pictures, never groups, so this goes one step deep.
        if (!picture || ResourceTypeOf(tree, *picture) != wPicture)
            return std::nullopt;
        return PictureFileBytes(image, *picture);
    }
    default:
        return std::nullopt;
    }
}

bool IsPictureResource(const CPeImage& image, int nIndex) {
    // Builds the whole file and drops it, so the answer agrees with PictureFileBytes, at the cost
    // of a full read and copy per call.
    return PictureFileBytes(image, nIndex).has_value();
}
