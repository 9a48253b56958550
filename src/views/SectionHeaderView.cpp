/*
 * Shows one section header as a table of its ten fields. The constexpr table gives each field's
 * offset, display form, definition and note, and ShowFieldTable makes the rows from it.
 * Characteristics alone has a detail function, which names the flags that are set.
 */
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>

using namespace pe;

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

// Each set bit that the table knows adds its text: 0x60000020 is 0x40000000 + 0x20000000 + 0x20,
// so it matches 可读, 可执行 and 代码.
std::string CharacteristicsDetail(std::uint32_t dwCharacteristics) {
    return FormatFlagList(dwCharacteristics, kSectionCharacteristics);
}

constexpr std::array<FieldDef, 10> kSectionHeaderFields = {{
    // Name need not be zero-terminated: all eight bytes may be text.
    {section_header::kName, FieldValue::Name, "BYTE   Name[8]", "节名"},
    {section_header::kVirtualSize, FieldValue::Hex, "DWORD  VirtualSize", "在内存中的大小"},
    {section_header::kVirtualAddress, FieldValue::Hex, "DWORD  VirtualAddress", "在内存中的地址"},
    {section_header::kSizeOfRawData, FieldValue::Hex, "DWORD  SizeOfRawData", "在文件中的大小"},
    {section_header::kPointerToRawData, FieldValue::Hex, "DWORD  PointerToRawData",
     "在文件中的地址。如果是0,节数据不包含在文件内，在加载时被确定。"},
    {section_header::kPointerToRelocations, FieldValue::Hex, "DWORD  PointerToRelocations",
     "重定位指针"},
    {section_header::kPointerToLinenumbers, FieldValue::Hex, "DWORD  PointerToLinenumbers",
     "行数指针"},
    {section_header::kNumberOfRelocations, FieldValue::Hex, "WORD   NumberOfRelocations",
     "重定位数目"},
    {section_header::kNumberOfLinenumbers, FieldValue::Hex, "WORD   NumberOfLinenumbers",
     "行数数目"},
    {section_header::kCharacteristics, FieldValue::Hex, "DWORD  Characteristics", "特征",
     DecodeValue<CharacteristicsDetail>},
}};
} // namespace

// nIndex is not checked here: whatever GetSectionAt returns for it goes straight to ShowFieldTable
// as the place of the header, and the result of ShowFieldTable is returned unchanged.
int ShowSectionHeader(const CPeDocument& document, CViewRows& out, int nIndex) {
    return ShowFieldTable(document, out, document.Image().GetSectionAt(nIndex), FieldPlace::Header,
                          kSectionHeaderFields);
}
