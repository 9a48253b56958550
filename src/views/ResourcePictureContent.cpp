// The headers of icons, cursors, bitmaps and their groups, as field tables
// over the resource's bytes.

#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/ResourceContent.h"
#include "views/ResourcePicture.h"
#include "views/ResourceText.h"

#include <array>
#include <string>

using namespace pe;

namespace {
std::string DecimalDetail(std::uint32_t dwValue) {
    return std::to_string(dwValue);
}
// Reads the DWORD as two's complement: 0xFFFFFFE0 shows as -32. A negative height is valid in a
// bitmap and means its rows run from the top down.
std::string SignedDetail(std::uint32_t dwValue) {
    return std::to_string(static_cast<std::int32_t>(dwValue));
}

constexpr std::array<ValueName, 6> kCompressionNames{{
    {0, "BI_RGB"},
    {1, "BI_RLE8"},
    {2, "BI_RLE4"},
    {3, "BI_BITFIELDS"},
    {4, "BI_JPEG"},
    {5, "BI_PNG"},
}};
std::string CompressionDetail(std::uint32_t dwValue) {
    return NameOfValue(dwValue, kCompressionNames, "未知");
}

// Offsets count from the start of the info header, not of the resource, so the same table serves
// icons, bitmaps and cursors, whose header sits behind the hot spot.
constexpr std::array<FieldDef, 11> kBitmapInfoFields = {{
    {bitmap_info_header::kBiSize, FieldValue::Hex, "DWORD  biSize", "本结构的大小"},
    {bitmap_info_header::kBiWidth, FieldValue::Hex, "LONG   biWidth", "宽度(像素)",
     DecodeValue<SignedDetail>},
    {bitmap_info_header::kBiHeight, FieldValue::Hex, "LONG   biHeight",
     "高度(像素)；图标和光标的高度含掩码，是图片的两倍", DecodeValue<SignedDetail>},
    {bitmap_info_header::kBiPlanes, FieldValue::Hex, "WORD   biPlanes", "位平面数，总是1"},
    {bitmap_info_header::kBiBitCount, FieldValue::Hex, "WORD   biBitCount", "每像素的位数",
     DecodeValue<DecimalDetail>},
    {bitmap_info_header::kBiCompression, FieldValue::Hex, "DWORD  biCompression", "压缩方式",
     DecodeValue<CompressionDetail>},
    {bitmap_info_header::kBiSizeImage, FieldValue::Hex, "DWORD  biSizeImage", "像素数据的大小"},
    {bitmap_info_header::kBiXPelsPerMeter, FieldValue::Hex, "LONG   biXPelsPerMeter",
     "水平分辨率(像素/米)"},
    {bitmap_info_header::kBiYPelsPerMeter, FieldValue::Hex, "LONG   biYPelsPerMeter",
     "垂直分辨率(像素/米)"},
    {bitmap_info_header::kBiClrUsed, FieldValue::Hex, "DWORD  biClrUsed", "调色板的颜色数"},
    {bitmap_info_header::kBiClrImportant, FieldValue::Hex, "DWORD  biClrImportant", "重要的颜色数"},
}};

// The two WORDs a cursor resource has in front of its info header; icons have none.
constexpr std::array<FieldDef, 2> kHotSpotFields = {{
    {cursor_resource::kHotSpotX, FieldValue::Hex, "WORD   xHotSpot", "热点的横坐标",
     DecodeValue<DecimalDetail>},
    {cursor_resource::kHotSpotY, FieldValue::Hex, "WORD   yHotSpot", "热点的纵坐标",
     DecodeValue<DecimalDetail>},
}};

std::string GroupTypeDetail(std::uint32_t dwType) {
    return dwType == 1 ? "图标" : dwType == 2 ? "光标" : "未知";
}

constexpr std::array<FieldDef, 3> kGroupHeaderFields = {{
    {icon_dir::kReserved, FieldValue::Hex, "WORD   idReserved", "保留，总是0"},
    {icon_dir::kType, FieldValue::Hex, "WORD   idType", "资源类型", DecodeValue<GroupTypeDetail>},
    {icon_dir::kCount, FieldValue::Hex, "WORD   idCount", "图片个数", DecodeValue<DecimalDetail>},
}};

// Sizes are single bytes, so 256 does not fit and is stored as 0. The fields add up to 1 + 1 + 1 +
// 1 + 2 + 2 + 4 + 2 = 14 bytes.
constexpr std::array<FieldDef, 8> kGroupEntryFields = {{
    {group_icon_entry::kWidth, FieldValue::Hex, "BYTE   bWidth", "宽度(像素)，0表示256",
     DecodeValue<DecimalDetail>},
    {group_icon_entry::kHeight, FieldValue::Hex, "BYTE   bHeight", "高度(像素)，0表示256",
     DecodeValue<DecimalDetail>},
    {group_icon_entry::kColorCount, FieldValue::Hex, "BYTE   bColorCount",
     "颜色数，0表示多于256色"},
    {group_icon_entry::kReserved, FieldValue::Hex, "BYTE   bReserved", "保留"},
    {group_icon_entry::kPlanes, FieldValue::Hex, "WORD   wPlanes", "位平面数"},
    {group_icon_entry::kBitCount, FieldValue::Hex, "WORD   wBitCount", "每像素的位数",
     DecodeValue<DecimalDetail>},
    {group_icon_entry::kBytesInRes, FieldValue::Hex, "DWORD  dwBytesInRes", "图片资源的大小"},
    {group_icon_entry::kId, FieldValue::Hex, "WORD   nID", "图片资源的ID",
     DecodeValue<DecimalDetail>},
}};

// Two WORD sizes take the place of the icon entry's four single bytes, so from wPlanes on the
// offsets agree and the entry is 14 bytes long too: 2 + 2 + 2 + 2 + 4 + 2.
constexpr std::array<FieldDef, 6> kGroupCursorEntryFields = {{
    {group_cursor_entry::kWidth, FieldValue::Hex, "WORD   wWidth", "宽度(像素)",
     DecodeValue<DecimalDetail>},
    {group_cursor_entry::kHeight, FieldValue::Hex, "WORD   wHeight", "高度(像素)",
     DecodeValue<DecimalDetail>},
    {group_cursor_entry::kPlanes, FieldValue::Hex, "WORD   wPlanes", "位平面数"},
    {group_cursor_entry::kBitCount, FieldValue::Hex, "WORD   wBitCount", "每像素的位数",
     DecodeValue<DecimalDetail>},
    {group_cursor_entry::kBytesInRes, FieldValue::Hex, "DWORD  dwBytesInRes", "图片资源的大小"},
    {group_cursor_entry::kId, FieldValue::Hex, "WORD   nID", "图片资源的ID",
     DecodeValue<DecimalDetail>},
}};

// Takes the rows by value, so the result of BuildFieldRows can be moved on without copying its
// strings. Rows already in content stay in front.
void Append(CResourceContent& content, std::vector<FieldRow> rows) {
    for (FieldRow& row : rows)
        content.vecRows.push_back(std::move(row));
}

// The PNG's own header gives the size: width and height, big-endian, in IHDR.
void AppendPngRows(const CPeImage& image, const CResourceBytes& data, CResourceContent& content) {
    // None when the data ends before byte 24, where the height field ends; then only the format
    // row is added.
    auto size = PngSize(data.bytes);
    content.vecRows.push_back(ContentRow(image, data.dwRva, "PNG", "-", "PNG 格式的图片"));
    if (size)
        content.vecRows.push_back(ContentRow(
            image, data.dwRva + kPngWidthOffset, "宽 x 高",
            std::to_string(size->dwWidth) + " x " + std::to_string(size->dwHeight), "像素"));
}

// The entries' layout follows the resource type, not the header's idType: a
// group cursor's entries hold WORD sizes wherever its header says otherwise.
template <std::size_t N>
void AppendGroupRows(const CPeImage& image, const CResourceBytes& data, CResourceContent& content,
                     const std::array<FieldDef, N>& entryFields) {
    // Rows are built from the image by address, while the count and the fit come from data.bytes;
    // both start at data.dwRva.
    Append(content, BuildFieldRows(image, data.dwRva, FieldPlace::Section, kGroupHeaderFields));
    const CImageReader reader(data.bytes.data(), data.bytes.size());
    // A header too short for its count reads as 0 and gives no entries.
    const std::uint64_t qwClaimed = reader.Field(0, icon_dir::kCount).value_or(0);
    // The icon entry's size is the step for cursor groups too, as both layouts are equally long.
    // The bytes present limit the claimed count: 48 bytes with a count of 5 leave 48 - 6 = 42 for
    // entries, so 3 are listed.
    const std::uint64_t qwFit = reader.ItemsThatFit(icon_dir::kSize, group_icon_entry::kSize);
    for (std::uint64_t i = 0; i < qwClaimed && i < qwFit; ++i)
        Append(content,
               BuildFieldRows(image, data.dwRva + icon_dir::kSize + i * group_icon_entry::kSize,
                              FieldPlace::Section, entryFields));
}
} // namespace

// Groups and PNG icons return early with rows of their own. The rest share the info header step at
// the end, with qwBitmap moved past whatever lies in front of that header.
CResourceContent DecodePictureHeader(const CPeImage& image, const CResourceBytes& data,
                                     std::uint16_t wType) {
    CResourceContent content;
    std::uint64_t qwBitmap = data.dwRva;
    switch (wType) {
    case resource_type::kGroupIcon:
        AppendGroupRows(image, data, content, kGroupEntryFields);
        return content;
    case resource_type::kGroupCursor:
        AppendGroupRows(image, data, content, kGroupCursorEntryFields);
        return content;
    case resource_type::kCursor:
        Append(content, BuildFieldRows(image, data.dwRva, FieldPlace::Section, kHotSpotFields));
        qwBitmap += cursor_resource::kBitmapOffset;
        break;
    case resource_type::kIcon:
        // A PNG has no info header, so its bytes read as one would show meaningless fields.
        if (IsPng(data.bytes)) {
            AppendPngRows(image, data, content);
            return content;
        }
        break;
    default:
        break;
    }
    // The info header is listed only when it fits whole: 40 bytes for icons and bitmaps, 4 + 40 =
    // 44 for a cursor. A shorter cursor resource still shows its hot spot rows.
    if (data.bytes.size() >= qwBitmap - data.dwRva + bitmap_info_header::kSize)
        Append(content, BuildFieldRows(image, qwBitmap, FieldPlace::Section, kBitmapInfoFields));
    return content;
}
