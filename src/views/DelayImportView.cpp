#include "image/DelayImportWalk.h"
#include "image/DirectoryLayout.h"
#include "views/DetailSelector.h"
#include "views/DirectoryFieldTable.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"
#include "views/ThunkText.h"

#include <array>
#include <string>
#include <vector>

namespace {
using namespace pe::delay_descr;

std::string AttributesDetail(std::uint32_t dwAttributes) {
    return (dwAttributes & kAttributeRva) != 0
               ? "RVA 寻址"
               : "虚拟地址寻址 (旧链接器)，地址减去 ImageBase 得 RVA";
}

constexpr std::size_t kDllNameRow = 1;
constexpr std::array<DirectoryFieldDef, 8> kDelayDescriptorFields = {{
    {{kAttributes, FieldValue::Hex, 4, "DWORD  Attributes", "属性", AttributesDetail}},
    {{kDllNameRva, FieldValue::Hex, 4, "DWORD  DllNameRVA", "延迟导入DLL名字地址"},
     FieldAddress::VirtualAddress},
    {{kModuleHandleRva, FieldValue::Hex, 4, "DWORD  ModuleHandleRVA",
      "模块句柄的地址。DLL加载后，其句柄存放在这里。"},
     FieldAddress::VirtualAddress},
    {{kImportAddressTableRva, FieldValue::Hex, 4, "DWORD  ImportAddressTableRVA",
      "IAT(导入函数地址表)的地址。首次调用时由延迟加载辅助函数填入函数地址。"},
     FieldAddress::VirtualAddress},
    {{kImportNameTableRva, FieldValue::Hex, 4, "DWORD  ImportNameTableRVA",
      "INT(导入函数名称表)的地址，指向一个以0结尾的IMAGE_THUNK_DATAs数组。"},
     FieldAddress::VirtualAddress},
    {{kBoundImportAddressTableRva, FieldValue::Hex, 4, "DWORD  BoundImportAddressTableRVA",
      "绑定IAT的地址，可选。"},
     FieldAddress::VirtualAddress},
    {{kUnloadInformationTableRva, FieldValue::Hex, 4, "DWORD  UnloadInformationTableRVA",
      "IAT原始副本的地址，卸载DLL时用来恢复IAT，可选。"},
     FieldAddress::VirtualAddress},
    {{kTimeDateStamp, FieldValue::Hex, 4, "DWORD  TimeDateStamp", "绑定时间", TimeStampDetail}},
}};

constexpr std::uint32_t kThunkSize = 4;
constexpr const char* kNoHintName = "-";
constexpr std::uint32_t kHintNameTextOffset = 2;

std::string DllNameText(const CPeImage& image, std::uint32_t dwDescriptor) {
    auto name = GetDelayFieldRva(image, dwDescriptor, kDllNameRva);
    return name ? ReadSymbolText(image.Reader(), *name) : std::string(kUnreadableCell);
}

struct HintAndName {
    std::string strHint;
    std::string strName;
};

// A name table entry: an ordinal, or the address of a hint/name record.
HintAndName DecodeNameThunk(const CPeImage& image, std::uint32_t dwDescriptor,
                            std::uint32_t dwThunk) {
    if (IsOrdinalThunk(dwThunk))
        return {kNoHintName, OrdinalThunkText(dwThunk)};
    auto record = DelayAddressToRva(image, dwDescriptor, dwThunk);
    if (!record)
        return {kNoHintName, kNoHintName};
    const CImageReader& reader = image.Reader();
    return {FormatHexOrUnreadable(reader.U16(*record), 2),
            ReadSymbolText(reader, std::uint64_t{*record} + kHintNameTextOffset)};
}

std::vector<std::uint32_t> ThunkArray(const CPeImage& image, std::uint32_t dwDescriptor,
                                      std::uint32_t dwField, ImagePos& array) {
    std::vector<std::uint32_t> values;
    auto rva = GetDelayFieldRva(image, dwDescriptor, dwField);
    array = rva && *rva < image.Reader().Size() ? ImagePos(*rva) : std::nullopt;
    image.GetThunkValues(array, values);
    return values;
}
} // namespace

int CPeListCtrl::ShowDelayImportDescriptor(int nIndex) {
    const CPeImage& image = GetImage();
    ImagePos descriptor = GetDelayImportDescriptor(image, nIndex);
    if (!descriptor)
        return 0;
    std::vector<FieldRow> rows = BuildDirectoryRows(image, *descriptor, kDelayDescriptorFields,
                                                    !HasDelayRvas(image, *descriptor));
    rows[kDllNameRow].strNote =
        FormatNote(rows[kDllNameRow].strNote, "Name: " + DllNameText(image, *descriptor));
    return AddFieldRows(*this, rows);
}

// The address table's entries point at the loader's stubs until the first
// call, so each row names its function from the name table's entry beside it.
int CPeListCtrl::ShowDelayThunkList(int nIndex, int nSelector) {
    const CPeImage& image = GetImage();
    ImagePos descriptor = GetDelayImportDescriptor(image, nIndex);
    const auto eSelector = static_cast<ThunkSelector>(nSelector);
    if (!descriptor ||
        (eSelector != ThunkSelector::FirstThunk && eSelector != ThunkSelector::OriginalFirstThunk))
        return 0;
    ImagePos nameArray;
    ImagePos addressArray;
    const std::vector<std::uint32_t> names =
        ThunkArray(image, *descriptor, kImportNameTableRva, nameArray);
    const std::vector<std::uint32_t> addresses =
        ThunkArray(image, *descriptor, kImportAddressTableRva, addressArray);
    const bool bNames = eSelector == ThunkSelector::OriginalFirstThunk;
    const std::vector<std::uint32_t>& thunks = bNames ? names : addresses;
    const std::uint32_t dwArray = bNames ? nameArray.value_or(0) : addressArray.value_or(0);
    for (std::size_t i = 0; i < thunks.size(); ++i) {
        const std::uint64_t qwPos = dwArray + std::uint64_t{kThunkSize} * i;
        HintAndName decoded = i < names.size() ? DecodeNameThunk(image, *descriptor, names[i])
                                               : HintAndName{kNoHintName, kNoHintName};
        AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos), FormatHex(thunks[i], 4),
                std::move(decoded.strHint), std::move(decoded.strName)});
    }
    return static_cast<int>(thunks.size());
}
