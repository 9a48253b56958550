/*
 * Shows one import descriptor as a field table, and the thunks of one of its two arrays as a list.
 * ShowThunkList picks the array by selector, collects its values, and has DecodeThunk turn each
 * into a hint and a name. One HintAndName record serves all the rows, so each row must be added
 * before the next thunk is decoded.
 */
#include "views/DetailSelector.h"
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
std::string DllNameDetail(const CFieldContext& context) {
    ImagePos name = context.image.GetImportDllName(static_cast<std::uint32_t>(context.qwRecord));
    return "Name: " +
           (name ? ReadNameText(context.image.Reader(), *name, kSymbolName) : kUnreadableCell);
}

constexpr std::array<FieldDef, 5> kDescriptorFields = {{
    {import_descriptor::kOriginalFirstThunk, FieldValue::Hex, "DWORD  OriginalFirstThunk",
     "INT(导入函数名称表)数组的32位RVA ，指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
     "每个成员描述一个输入函数。"},
    {import_descriptor::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "创建时间",
     DecodeValue<FormatTimeStamp>},
    {import_descriptor::kForwarderChain, FieldValue::Hex, "DWORD  ForwarderChain",
     "导入函数第一个转发链的32位索引"},
    {import_descriptor::kName, FieldValue::Hex, "DWORD  Name", "导入DLL名字地址", DllNameDetail},
    {import_descriptor::kFirstThunk, FieldValue::Hex, "DWORD  FirstThunk",
     "IAT(导入函数地址表)数组的32位RVA。指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
     "包含输入函数的地址，在加载时可能会被修改。Thunk的意思就是查找，虚实变换的意思。"},
}};

// Hint and name of a thunk that is an ordinal, or an address outside the image.
constexpr const char* kNoHintName = "-";

// The ordinal is given in hex and decimal: 16 shows as "序号 : 0x00000010 (16)".
std::string OrdinalText(std::uint64_t dwThunk) {
    std::uint32_t dwOrdinal = GetThunkOrdinal(dwThunk);
    char szText[64];
    std::snprintf(szText, sizeof szText, "序号 : 0x%08X (%d)", dwOrdinal,
                  static_cast<int>(dwOrdinal));
    return szText;
}

// The name is a view into the image buffer or into strOwned, so the record is
// filled in place and never copied.
struct HintAndName {
    // name may point into this record's own strOwned, so a copy's view would still refer to the
    // source record. Deleting the copies also keeps the compiler from supplying moves.
    HintAndName() = default;
    HintAndName(const HintAndName&) = delete;
    HintAndName& operator=(const HintAndName&) = delete;

    CShortText hint;
    std::string_view name;
    std::string strOwned; // an ordinal's text, or a name cut at its cap
};

void DecodeThunk(const CPeImage& image, std::uint64_t qwThunk, std::uint32_t cbThunk,
                 ThunkSelector eSelector, HintAndName& decoded) {
    // The record is reused and the branches below append to the hint, so the previous thunk's hint
    // has to go first.
    decoded.hint = CShortText();
    // Ordinals are sorted out first, because the value then carries a number and no address to
    // look up.
    if (IsOrdinalThunk(qwThunk, cbThunk)) {
        decoded.hint.Append(kNoHintName);
        // strOwned is filled before the view is taken; assigning it afterwards could leave name
        // pointing at freed or changed text.
        decoded.strOwned = OrdinalText(qwThunk);
        decoded.name = decoded.strOwned;
        return;
    }
    // A filled IAT holds addresses in other modules, not RVAs of this one.
    if (eSelector == ThunkSelector::FirstThunk && !image.IsPtrInImage(qwThunk)) {
        decoded.hint.Append(kNoHintName);
        decoded.name = kNoHintName;
        return;
    }
    const CImageReader& reader = image.Reader();
    const std::uint32_t dwRecord = GetThunkNameRva(qwThunk, cbThunk);
    decoded.hint = HexTextOrUnreadable(reader.Field(dwRecord, hint_name::kHint), 2);
    // The record's RVA is widened to 64 bits before the offset is added, so an RVA close to
    // 0xFFFFFFFF cannot wrap round to the start of the image.
    decoded.name = NameTextView(reader, std::uint64_t{dwRecord} + hint_name::kNameOffset,
                                kSymbolName, decoded.strOwned);
}
} // namespace

int ShowImportDescriptor(const CPeDocument& document, CViewRows& out, int nIndex) {
    return ShowFieldTable(document, out, document.Image().GetImportDescriptor(nIndex),
                          FieldPlace::Section, kDescriptorFields);
}

int ShowThunkList(const CPeDocument& document, CViewRows& out, int nIndex, int nSelector) {
    const CPeImage& image = document.Image();
    ImagePos descriptor = image.GetImportDescriptor(nIndex);
    if (!descriptor)
        return 0;
    const auto eSelector = static_cast<ThunkSelector>(nSelector);
    ImagePos array;
    if (eSelector == ThunkSelector::FirstThunk)
        array = image.GetFirstThunkArray(descriptor);
    else if (eSelector == ThunkSelector::OriginalFirstThunk)
        array = image.GetOriginalFirstThunkArray(descriptor);
    // Also reached with a selector that is neither of the two arrays, since array then stays
    // empty.
    if (!array)
        return 0;

    std::vector<std::uint64_t> thunks;
    WalkCut cut;
    image.GetImportThunkValues(nIndex, array, thunks, &cut);
    const std::uint32_t cbThunk = GetThunkSize(image.Reader());
    // The extra row is for the note AddWalkCutRow may add.
    out.ReserveRows(thunks.size() + 1);
    HintAndName decoded;
    for (std::size_t i = 0; i < thunks.size(); ++i) {
        // Thunks lie back to back, so with 8-byte thunks the one at index 3 sits 24 bytes past the
        // start of the array.
        const std::uint64_t qwPos = *array + std::uint64_t{cbThunk} * i;
        DecodeThunk(image, thunks[i], cbThunk, eSelector, decoded);
        out.AddRow({FileAddressText(image, qwPos), AddressText(qwPos),
                    HexText(thunks[i], static_cast<int>(cbThunk)), decoded.hint, decoded.name});
    }
    out.AddWalkCutRow(cut);
    // Counts thunks only, without a row for a cut walk.
    return static_cast<int>(thunks.size());
}
