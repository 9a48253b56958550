#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr std::uint32_t kOffsetVirtualAddress = 0;
constexpr std::uint32_t kOffsetSizeOfBlock = 4;
constexpr std::uint32_t kOffsetTypeOffset = 8;
// The value of the entry array's row, and the cells of a filler entry.
constexpr const char* kNoValue = "-";

// Indexed by the entry's high 4 bits.
constexpr std::array<const char*, 16> kRelocationTypeNames = {
    "ABSOLUTE",     "HIGH",         "LOW",          "HIGHLOW",        "HIGHADJ", "MIPS_JMPADDR",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "MIPS_JMPADDR16", "DIR64",   "UnKnow Type!",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "UnKnow Type!",
};

std::string SectionNote(const CPeImage& image, std::optional<std::uint32_t> virtualAddress) {
    std::string strSection =
        virtualAddress ? image.GetSectionNameOfRva(*virtualAddress) : kUnreadableCell;
    return FormatNote("重定位数据开始地址", "In Section: \"" + strSection + "\"");
}

// A SizeOfBlock below 10 gives a count of 0 or below, shown as it is.
std::string ItemCountNote(std::int32_t nCount) {
    char szDetail[64];
    std::snprintf(szDetail, sizeof szDetail, "ItemCount: 0x%X / %d", static_cast<unsigned>(nCount),
                  nCount);
    return FormatNote("重定位项数组", szDetail);
}

// "%s(%d)" of the type's name and number, for each of the 16 types.
const std::array<std::string, 16>& TypeTexts() {
    static const std::array<std::string, 16> s_texts = [] {
        std::array<std::string, 16> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            CShortText text;
            text.Append(kRelocationTypeNames[i])
                .Append("(")
                .AppendDecimal(static_cast<std::int64_t>(i));
            texts[i] = text.Append(")").ToString();
        }
        return texts;
    }();
    return s_texts;
}

// "0x%06X".
CShortText EntryOffsetText(std::uint16_t wOffset) {
    CShortText text;
    text.Append("0x").AppendHex(wOffset, 6);
    return text;
}
} // namespace

int CPeListCtrl::ShowRelocationBlock(int nIndex) {
    const CPeImage& image = GetImage();
    ImagePos block = image.GetRelocationBlock(nIndex);
    if (!block)
        return 0;
    const CImageReader& reader = image.Reader();
    const std::uint64_t qwBlock = *block;
    auto virtualAddress = reader.U32(qwBlock + kOffsetVirtualAddress);
    auto sizeOfBlock = reader.U32(qwBlock + kOffsetSizeOfBlock);

    const std::uint64_t qwVirtualAddress = qwBlock + kOffsetVirtualAddress;
    const std::uint64_t qwSizeOfBlock = qwBlock + kOffsetSizeOfBlock;
    const std::uint64_t qwTypeOffset = qwBlock + kOffsetTypeOffset;
    AddFieldRow({FormatFileAddress(image, qwVirtualAddress), FormatAddress(qwVirtualAddress),
                 "DWORD  VirtualAddress", FormatHexOrUnreadable(virtualAddress, 4),
                 SectionNote(image, virtualAddress)});
    AddFieldRow({FormatFileAddress(image, qwSizeOfBlock), FormatAddress(qwSizeOfBlock),
                 "DWORD  SizeOfBlock", FormatHexOrUnreadable(sizeOfBlock, 4), "重定位块的长度"});
    AddFieldRow({FormatFileAddress(image, qwTypeOffset), FormatAddress(qwTypeOffset),
                 "WORD   TypeOffset", kNoValue,
                 ItemCountNote(image.GetRelocationEntryCount(block))});
    return 3;
}

int CPeListCtrl::ShowRelocationEntryList(int nIndex) {
    const CPeImage& image = GetImage();
    if (!image.HasRelocationDirectory())
        return -1;
    ImagePos block = image.GetRelocationBlock(nIndex);
    if (!block)
        return -2;
    const CImageReader& reader = image.Reader();
    auto virtualAddress = reader.U32(*block + std::uint64_t{kOffsetVirtualAddress});
    if (!virtualAddress)
        return -2;

    std::vector<std::uint16_t> offsets;
    std::vector<std::uint16_t> types;
    image.SplitRelocationEntries(block, offsets, types);
    ReserveRows(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const CShortText number = DecimalText(static_cast<std::int64_t>(i + 1));
        const std::string_view type = TypeTexts()[types[i] & 0xF];
        if (types[i] == 0) {
            // A filler entry patches nothing.
            AddRow({number, type, kNoValue, kNoValue, kNoValue, kNoValue});
            continue;
        }
        // Summed in 64 bits: a page near 4 GiB must not wrap round to the image's start.
        const std::uint64_t qwTarget = std::uint64_t{*virtualAddress} + offsets[i];
        AddRow({number, type, EntryOffsetText(offsets[i]), AddressText(qwTarget),
                FileAddressText(image, qwTarget), HexTextOrUnreadable(reader.U32(qwTarget), 4)});
    }
    return static_cast<int>(types.size());
}
