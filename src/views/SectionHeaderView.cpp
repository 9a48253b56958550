#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>

namespace {
// The alignment field and the other bits have no text.
constexpr std::array<FlagText, 10> kSectionCharacteristics = {{
    {0x00000020, "代码"},
    {0x00000040, "已初始化数据"},
    {0x00000080, "未初始化数据"},
    {0x02000000, "可丢弃"},
    {0x04000000, "不可缓存"},
    {0x08000000, "不可分页"},
    {0x10000000, "可共享"},
    {0x20000000, "可执行"},
    {0x40000000, "可读"},
    {0x80000000, "可写"},
}};

std::string CharacteristicsDetail(std::uint32_t dwCharacteristics) {
    return FormatFlagList(dwCharacteristics, kSectionCharacteristics);
}

constexpr std::array<FieldDef, 10> kSectionHeaderFields = {{
    // Name need not be zero-terminated: all eight bytes may be text.
    {0, FieldValue::Name, 8, "BYTE   Name[8]", "节名"},
    {8, FieldValue::Hex, 4, "DWORD  VirtualSize", "在内存中的大小"},
    {12, FieldValue::Hex, 4, "DWORD  VirtualAddress", "在内存中的地址"},
    {16, FieldValue::Hex, 4, "DWORD  SizeOfRawData", "在文件中的大小"},
    {20, FieldValue::Hex, 4, "DWORD  PointerToRawData",
     "在文件中的地址。如果是0,节数据不包含在文件内，在加载时被确定。"},
    {24, FieldValue::Hex, 4, "DWORD  PointerToRelocations", "重定位指针"},
    {28, FieldValue::Hex, 4, "DWORD  PointerToLinenumbers", "行数指针"},
    {32, FieldValue::Hex, 2, "WORD   NumberOfRelocations", "重定位数目"},
    {34, FieldValue::Hex, 2, "WORD   NumberOfLinenumbers", "行数数目"},
    {36, FieldValue::Hex, 4, "DWORD  Characteristics", "特征", CharacteristicsDetail},
}};
} // namespace

int CPeListCtrl::ShowSectionHeader(int nIndex) {
    ImagePos sectionHeader = GetImage().GetSectionAt(nIndex);
    if (!sectionHeader)
        return 0;
    auto rows = BuildFieldRows(GetImage().Reader(), *sectionHeader, kSectionHeaderFields);
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    return static_cast<int>(rows.size());
}
