#include "views/DetailSelector.h"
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
enum class DescriptorNote { Fixed, TimeStamp, DllName };

struct DescriptorField {
    std::uint32_t dwOffset;
    const char* pszDefinition;
    const char* pszNote; // the label of FormatNote unless the note is fixed
    DescriptorNote eNote;
};

constexpr std::array<DescriptorField, 5> kDescriptorFields = {{
    {0, "DWORD  OriginalFirstThunk",
     "INT(导入函数名称表)数组的32位RVA ，指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
     "每个成员描述一个输入函数。",
     DescriptorNote::Fixed},
    {4, "DWORD  TimeDateStamp", "创建时间", DescriptorNote::TimeStamp},
    {8, "DWORD  ForwarderChain", "导入函数第一个转发链的32位索引", DescriptorNote::Fixed},
    {12, "DWORD  Name", "导入DLL名字地址", DescriptorNote::DllName},
    {16, "DWORD  FirstThunk",
     "IAT(导入函数地址表)数组的32位RVA。指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
     "包含输入函数的地址，在加载时可能会被修改。Thunk的意思就是查找，虚实变换的意思。",
     DescriptorNote::Fixed},
}};

constexpr std::uint32_t kThunkSize = 4;
// Hint and name of a thunk that is an ordinal, or an address outside the image.
constexpr const char* kNoHintName = "-";
// The hint/name record: a u16 hint, then the name.
constexpr std::uint32_t kHintNameTextOffset = 2;

std::string DescriptorNoteText(const CPeImage& image, std::uint32_t dwDescriptor,
                               const DescriptorField& field, std::optional<std::uint32_t> value) {
    switch (field.eNote) {
    case DescriptorNote::Fixed:
        break;
    case DescriptorNote::TimeStamp:
        return FormatNote(field.pszNote, value ? FormatTimeStamp(*value) : kUnreadableCell);
    case DescriptorNote::DllName: {
        ImagePos name = image.GetImportDllName(dwDescriptor);
        std::string strName = name ? ReadSymbolText(image.Reader(), *name) : kUnreadableCell;
        return FormatNote(field.pszNote, "Name: " + strName);
    }
    }
    return field.pszNote;
}

std::string OrdinalText(std::uint32_t dwThunk) {
    std::uint32_t dwOrdinal = GetThunkOrdinal(dwThunk);
    char szText[64];
    std::snprintf(szText, sizeof szText, "序号 : 0x%08X (%d)", dwOrdinal,
                  static_cast<int>(dwOrdinal));
    return szText;
}

// The name is a view into the image buffer or into strOwned, so the record is
// filled in place and never copied.
struct HintAndName {
    HintAndName() = default;
    HintAndName(const HintAndName&) = delete;
    HintAndName& operator=(const HintAndName&) = delete;

    CShortText hint;
    std::string_view name;
    std::string strOwned; // an ordinal's text, or a name cut at its cap
};

void DecodeThunk(const CPeImage& image, std::uint32_t dwThunk, ThunkSelector eSelector,
                 HintAndName& decoded) {
    decoded.hint = CShortText();
    if (IsOrdinalThunk(dwThunk)) {
        decoded.hint.Append(kNoHintName);
        decoded.strOwned = OrdinalText(dwThunk);
        decoded.name = decoded.strOwned;
        return;
    }
    // A filled IAT holds addresses in other modules, not RVAs of this one.
    if (eSelector == ThunkSelector::FirstThunk && !image.IsPtrInImage(dwThunk)) {
        decoded.hint.Append(kNoHintName);
        decoded.name = kNoHintName;
        return;
    }
    const CImageReader& reader = image.Reader();
    decoded.hint = HexTextOrUnreadable(reader.U16(dwThunk), 2);
    decoded.name =
        SymbolTextView(reader, std::uint64_t{dwThunk} + kHintNameTextOffset, decoded.strOwned);
}
} // namespace

int CPeListCtrl::ShowImportDescriptor(int nIndex) {
    const CPeImage& image = GetImage();
    ImagePos descriptor = image.GetImportDescriptor(nIndex);
    if (!descriptor)
        return 0;
    for (const DescriptorField& field : kDescriptorFields) {
        const std::uint64_t qwPos = std::uint64_t{*descriptor} + field.dwOffset;
        auto value = image.Reader().U32(qwPos);
        AddFieldRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos), field.pszDefinition,
                     FormatHexOrUnreadable(value, 4),
                     DescriptorNoteText(image, *descriptor, field, value)});
    }
    return static_cast<int>(kDescriptorFields.size());
}

int CPeListCtrl::ShowThunkList(int nIndex, int nSelector) {
    const CPeImage& image = GetImage();
    ImagePos descriptor = image.GetImportDescriptor(nIndex);
    if (!descriptor)
        return 0;
    const auto eSelector = static_cast<ThunkSelector>(nSelector);
    ImagePos array;
    if (eSelector == ThunkSelector::FirstThunk)
        array = image.GetFirstThunkArray(descriptor);
    else if (eSelector == ThunkSelector::OriginalFirstThunk)
        array = image.GetOriginalFirstThunkArray(descriptor);
    if (!array)
        return 0;

    std::vector<std::uint32_t> thunks;
    image.GetThunkValues(array, thunks);
    ReserveRows(thunks.size());
    HintAndName decoded;
    for (std::size_t i = 0; i < thunks.size(); ++i) {
        const std::uint64_t qwPos = *array + std::uint64_t{kThunkSize} * i;
        DecodeThunk(image, thunks[i], eSelector, decoded);
        AddRow({FileAddressText(image, qwPos), AddressText(qwPos), HexText(thunks[i], 4),
                decoded.hint, decoded.name});
    }
    return static_cast<int>(thunks.size());
}
