/*
 * Shows a delay import descriptor and the functions of its DLL. Descriptors come in two forms,
 * with RVAs or, from old linkers, with virtual addresses; the detail functions ask HasDelayRvas
 * before they read an address. ShowDelayThunkList walks both the name table and the address table
 * through ThunkArray and lists the one selected. The two are matched by index, so a row of either
 * table takes its hint and name from the name table.
 */
#include "image/DelayImportWalk.h"
#include "views/AddressDetail.h"
#include "views/DetailSelector.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"
#include "views/ThunkText.h"

#include <array>
#include <string>
#include <vector>

using namespace pe;

namespace {
// The bit decides how the descriptor's other addresses are read. Without it, 0x00401000 with an
// ImageBase of 0x00400000 is RVA 0x1000.
std::string AttributesText(std::uint32_t dwAttributes) {
    return (dwAttributes & delay_descriptor::kAttributeRva) != 0
               ? "RVA 寻址"
               : "虚拟地址寻址 (旧链接器)，地址减去 ImageBase 得 RVA";
}

// An old descriptor's address below ImageBase is read as an RVA, and the note says so.
std::string OldAddressText(const CPeImage& image, std::uint32_t dwDescriptor,
                           std::uint32_t dwAddress) {
    // Subtracting ImageBase from a smaller address would give no valid RVA: 0x2000 under a base of
    // 0x00400000 is therefore taken as RVA 0x2000.
    if (IsDelayRvaBelowImageBase(image, dwDescriptor, dwAddress))
        return "小于 ImageBase，按 " + RvaText(image, dwAddress);
    return VirtualAddressText(image, dwAddress);
}

std::uint32_t Descriptor(const CFieldContext& context) {
    return static_cast<std::uint32_t>(context.qwRecord);
}

// An address of the descriptor: an RVA, or for an old descriptor a virtual address.
std::string AddressDetail(const CFieldContext& context) {
    if (!context.value)
        return kUnreadableCell;
    // Zero is tested before the form of the descriptor, because an optional table that is absent
    // is 0 in both forms.
    if (*context.value == 0)
        return kNoAddressDetail;
    if (HasDelayRvas(context.image, Descriptor(context)))
        return RvaText(context.image, *context.value);
    return OldAddressText(context.image, Descriptor(context), *context.value);
}

std::string DllNameDetail(const CFieldContext& context) {
    // GetDelayFieldRva yields an RVA for either form, so the name is read the same way for both.
    auto name = GetDelayFieldRva(context.image, Descriptor(context), delay_descriptor::kDllNameRva);
    std::string strDetail =
        "Name: " + (name ? ReadNameText(context.image.Reader(), *name, kSymbolName)
                         : std::string(kUnreadableCell));
    // An old descriptor's raw field is not the RVA used for the name, so the conversion is added
    // to the note.
    if (context.value && !HasDelayRvas(context.image, Descriptor(context)))
        strDetail += ", " + OldAddressText(context.image, Descriptor(context), *context.value);
    return strDetail;
}

constexpr std::array<FieldDef, 8> kDelayDescriptorFields = {{
    {delay_descriptor::kAttributes, FieldValue::Hex, "DWORD  Attributes", "属性",
     DecodeValue<AttributesText>},
    {delay_descriptor::kDllNameRva, FieldValue::Hex, "DWORD  DllNameRVA", "延迟导入DLL名字地址",
     DllNameDetail},
    {delay_descriptor::kModuleHandleRva, FieldValue::Hex, "DWORD  ModuleHandleRVA",
     "模块句柄的地址。DLL加载后，其句柄存放在这里。", AddressDetail},
    {delay_descriptor::kImportAddressTableRva, FieldValue::Hex, "DWORD  ImportAddressTableRVA",
     "IAT(导入函数地址表)的地址。首次调用时由延迟加载辅助函数填入函数地址。", AddressDetail},
    {delay_descriptor::kImportNameTableRva, FieldValue::Hex, "DWORD  ImportNameTableRVA",
     "INT(导入函数名称表)的地址，指向一个以0结尾的IMAGE_THUNK_DATAs数组。", AddressDetail},
    {delay_descriptor::kBoundImportAddressTableRva, FieldValue::Hex,
     "DWORD  BoundImportAddressTableRVA", "绑定IAT的地址，可选。", AddressDetail},
    {delay_descriptor::kUnloadInformationTableRva, FieldValue::Hex,
     "DWORD  UnloadInformationTableRVA", "IAT原始副本的地址，卸载DLL时用来恢复IAT，可选。",
     AddressDetail},
    {delay_descriptor::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "绑定时间",
     DecodeValue<FormatTimeStamp>},
}};

constexpr const char* kNoHintName = "-";

struct HintAndName {
    std::string strHint;
    std::string strName;
};

// A name table entry: an ordinal, or the address of a hint/name record.
HintAndName DecodeNameThunk(const CPeImage& image, std::uint32_t dwDescriptor,
                            std::uint64_t qwThunk) {
    const std::uint32_t cbThunk = GetThunkSize(image.Reader());
    // The top bit of an entry marks an ordinal, and its place depends on the width: 0x80000001 in
    // a 4-byte entry is ordinal 1. This must be ruled out before the value is taken as an address.
    if (IsOrdinalThunk(qwThunk, cbThunk))
        return {kNoHintName, OrdinalThunkText(qwThunk)};
    // In an old descriptor the name table's entries are virtual addresses too, so the descriptor
    // is needed to convert them.
    auto record = DelayThunkToRva(image, dwDescriptor, qwThunk);
    if (!record)
        return {kNoHintName, kNoHintName};
    const CImageReader& reader = image.Reader();
    // The record is a 2-byte hint followed by the name, which is why the name is read from an
    // offset past the start.
    return {FormatHexOrUnreadable(reader.Field(*record, hint_name::kHint), 2),
            ReadNameText(reader, std::uint64_t{*record} + hint_name::kNameOffset, kSymbolName)};
}

std::vector<std::uint64_t> ThunkArray(const CPeImage& image, std::uint32_t dwDescriptor,
                                      CField field, ImagePos& array, WalkCut& cut) {
    std::vector<std::uint64_t> values;
    auto rva = GetDelayFieldRva(image, dwDescriptor, field);
    // An RVA at or past the end of the image becomes an empty position. The position also goes
    // back to the caller, which computes the rows' addresses from it.
    array = rva && *rva < image.Reader().Size() ? ImagePos(*rva) : std::nullopt;
    image.GetThunkValues(array, values, &cut);
    return values;
}
} // namespace

int CPeListCtrl::ShowDelayImportDescriptor(int nIndex) {
    return ShowFieldTable(GetDelayImportDescriptor(GetImage(), nIndex), FieldPlace::Section,
                          kDelayDescriptorFields);
}

// The address table's entries point at the loader's stubs until the first
// call, so each row names its function from the name table's entry beside it.
int CPeListCtrl::ShowDelayThunkList(int nIndex, int nSelector) {
    const CPeImage& image = GetImage();
    ImagePos descriptor = GetDelayImportDescriptor(image, nIndex);
    const auto eSelector = static_cast<ThunkSelector>(nSelector);
    // The selector arrives as a plain int, so values other than the two thunk arrays are turned
    // away here.
    if (!descriptor ||
        (eSelector != ThunkSelector::FirstThunk && eSelector != ThunkSelector::OriginalFirstThunk))
        return 0;
    ImagePos nameArray;
    ImagePos addressArray;
    WalkCut nameCut;
    WalkCut addressCut;
    // Both tables are read whichever is shown, since the address table's rows need the names.
    const std::vector<std::uint64_t> names =
        ThunkArray(image, *descriptor, delay_descriptor::kImportNameTableRva, nameArray, nameCut);
    const std::vector<std::uint64_t> addresses = ThunkArray(
        image, *descriptor, delay_descriptor::kImportAddressTableRva, addressArray, addressCut);
    const bool bNames = eSelector == ThunkSelector::OriginalFirstThunk;
    const std::vector<std::uint64_t>& thunks = bNames ? names : addresses;
    const std::uint32_t cbThunk = GetThunkSize(image.Reader());
    const std::uint32_t dwArray = bNames ? nameArray.value_or(0) : addressArray.value_or(0);
    for (std::size_t i = 0; i < thunks.size(); ++i) {
        // The index is multiplied in 64 bits. With 4-byte entries and an array at 0x2000, the
        // third entry lies at 0x2008.
        const std::uint64_t qwPos = dwArray + std::uint64_t{cbThunk} * i;
        // The tables are walked separately and can differ in length; an address without a name
        // entry beside it gets dashes.
        HintAndName decoded = i < names.size() ? DecodeNameThunk(image, *descriptor, names[i])
                                               : HintAndName{kNoHintName, kNoHintName};
        AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos),
                FormatHex(thunks[i], static_cast<int>(cbThunk)), std::move(decoded.strHint),
                std::move(decoded.strName)});
    }
    // Reports the walk of the table on display; a cut in the other one is not mentioned. The row
    // is not part of the returned count.
    AddWalkCutRow(bNames ? nameCut : addressCut);
    return static_cast<int>(thunks.size());
}
