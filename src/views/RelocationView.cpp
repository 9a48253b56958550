#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace pe;

namespace {
// The cells of a filler entry.
constexpr const char* kNoValue = "-";

// Indexed by the entry's high 4 bits.
constexpr std::array<const char*, 16> kRelocationTypeNames = {
    "ABSOLUTE",     "HIGH",         "LOW",          "HIGHLOW",        "HIGHADJ", "MIPS_JMPADDR",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "MIPS_JMPADDR16", "DIR64",   "UnKnow Type!",
    "UnKnow Type!", "UnKnow Type!", "UnKnow Type!", "UnKnow Type!",
};

std::string SectionDetail(const CFieldContext& context) {
    std::string strSection =
        context.value ? context.image.GetSectionNameOfRva(*context.value) : kUnreadableCell;
    return "In Section: \"" + strSection + "\"";
}

// A SizeOfBlock below 10 gives a count of 0 or below, shown as it is.
std::string ItemCountDetail(const CFieldContext& context) {
    const std::int32_t nCount =
        context.image.GetRelocationEntryCount(static_cast<std::uint32_t>(context.qwRecord));
    char szDetail[64];
    std::snprintf(szDetail, sizeof szDetail, "ItemCount: 0x%X / %d", static_cast<unsigned>(nCount),
                  nCount);
    return szDetail;
}

constexpr std::array<FieldDef, 3> kBlockFields = {{
    {relocation_block::kVirtualAddress, FieldValue::Hex, "DWORD  VirtualAddress",
     "重定位数据开始地址", SectionDetail},
    {relocation_block::kSizeOfBlock, FieldValue::Hex, "DWORD  SizeOfBlock", "重定位块的长度"},
    {relocation_block::kTypeOffset, FieldValue::Array, "WORD   TypeOffset", "重定位项数组",
     ItemCountDetail},
}};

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

int ShowRelocationBlock(const CPeDocument& document, CViewRows& out, int nIndex) {
    return ShowFieldTable(document, out, document.Image().GetRelocationBlock(nIndex),
                          FieldPlace::Section, kBlockFields);
}

int ShowRelocationEntryList(const CPeDocument& document, CViewRows& out, int nIndex) {
    const CPeImage& image = document.Image();
    if (!image.HasRelocationDirectory())
        return -1;
    ImagePos block = image.GetRelocationBlock(nIndex);
    if (!block)
        return -2;
    const CImageReader& reader = image.Reader();
    auto virtualAddress = reader.Field(*block, relocation_block::kVirtualAddress);
    if (!virtualAddress)
        return -2;

    std::vector<std::uint16_t> offsets;
    std::vector<std::uint16_t> types;
    const bool bPe32Plus = IsPe32Plus(reader);
    WalkCut cut;
    image.SplitRelocationEntries(block, offsets, types, &cut);
    out.ReserveRows(types.size() + 1);
    // The targets lie in one page: one section lookup serves them all.
    CPeImage::CRvaOffsetHint offsetHint;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const CShortText number = DecimalText(static_cast<std::int64_t>(i + 1));
        const std::string_view type = TypeTexts()[types[i] & 0xF];
        if (types[i] == 0) {
            // A filler entry patches nothing.
            out.AddRow({number, type, kNoValue, kNoValue, kNoValue, kNoValue});
            continue;
        }
        // Summed in 64 bits: a page near 4 GiB must not wrap round to the image's start.
        const std::uint64_t qwTarget = std::uint64_t{*virtualAddress} + offsets[i];
        // A PE32+ image's DIR64 entry patches 8 bytes; every other entry, and
        // all of a PE32 image's, show the 4 bytes there.
        const int nWidth = bPe32Plus && types[i] == relocation_block::kTypeDir64 ? 8 : 4;
        out.AddRow({number, type, EntryOffsetText(offsets[i]), AddressText(qwTarget),
                    FileAddressText(image, qwTarget, offsetHint),
                    HexTextOrUnreadable(reader.Number64(qwTarget, static_cast<unsigned>(nWidth)),
                                        nWidth)});
    }
    out.AddWalkCutRow(cut);
    return static_cast<int>(types.size());
}
