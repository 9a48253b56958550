/*
 * Shows the fields of IMAGE_FILE_HEADER, with the machine, the time stamp and the characteristics
 * decoded in their notes. The table names a decoder for each of these, and DecodeValue passes it
 * the field's number or reports that it could not be read. The machine is matched as one value,
 * the characteristics bit by bit.
 */
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/Views.h"

#include <array>

using namespace pe;

namespace {
// The whole value must match an entry: 0x8664 gives the AMD text, while 0xAA64 is not listed and
// gives kUnknownMachine.
constexpr std::array<ValueName, 9> kMachineNames = {{
    {0x014C, "Intel 386系列处理器"},
    {0x0162, "MIPS R3000 低字节序处理器"},
    {0x0166, "MIPS R4000 低字节序处理器"},
    {0x0168, "MIPS R10000 低字节序处理器"},
    {0x0184, "Alpha_AXP 处理器"},
    {0x01F0, "IBM PowerPC 低字节序处理器"},
    {0x0200, "Intel 64位处理器"},
    {0x0284, "Alpha 64位处理器"},
    {0x8664, "AMD 64位处理器"},
}};
constexpr const char* kUnknownMachine = "未知的处理器";

// Bit 0x0040 has no text. 0x0080 and 0x8000 share one, so both set show it twice.
constexpr std::array<FlagText, 15> kFileCharacteristics = {{
    {0x0001, "无重定位信息"},
    {0x0002, "可执行文件"},
    {0x0004, "无行数信息"},
    {0x0008, "无本地符号信息"},
    {0x0010, "强行工作集修剪文件"},
    {0x0020, "可以操作大于2GB的地址"},
    {0x0080, "处理器字节序颠倒"},
    {0x0100, "32位处理器"},
    {0x0200, "无调试信息"},
    {0x0400, "移动介质文件从交换文件运行"},
    {0x0800, "网络文件从交换文件运行"},
    {0x1000, "系统文件"},
    {0x2000, "动态链接库文件"},
    {0x4000, "只能在单处理器上运行"},
    {0x8000, "处理器字节序颠倒"},
}};

// DecodeValue takes a plain function of one 32-bit number as its template argument, so this
// wrapper binds the name table and the fallback text.
std::string MachineDetail(std::uint32_t dwMachine) {
    return NameOfValue(dwMachine, kMachineNames, kUnknownMachine);
}

// 0x0102 is 0x0100 + 0x0002 and yields the texts for a 32-bit processor and an executable file.
// Bits without an entry add no text.
std::string CharacteristicsDetail(std::uint32_t dwCharacteristics) {
    return FormatFlagList(dwCharacteristics, kFileCharacteristics);
}

// Hex follows each field's own width, so the WORD fields show four digits and the DWORD fields
// eight. Fields without a decoder show their note as it stands.
constexpr std::array<FieldDef, 7> kFileHeaderFields = {{
    {file_header::kMachine, FieldValue::Hex, "WORD   Machine", "处理器型号",
     DecodeValue<MachineDetail>},
    {file_header::kNumberOfSections, FieldValue::Hex, "WORD   NumberOfSections", "节数目"},
    {file_header::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "Pe文件创建日期",
     DecodeValue<FormatTimeStamp>},
    {file_header::kPointerToSymbolTable, FieldValue::Hex, "DWORD  PointerToSymbolTable",
     "符号表指针，用于调试信息，一般为0"},
    {file_header::kNumberOfSymbols, FieldValue::Hex, "DWORD  NumberOfSymbols",
     "符号数 ，用于调试信息，一般为0"},
    {file_header::kSizeOfOptionalHeader, FieldValue::Hex, "WORD   SizeOfOptionalHeader",
     "可选头大小"},
    {file_header::kCharacteristics, FieldValue::Hex, "WORD   Characteristics", "文件特性",
     DecodeValue<CharacteristicsDetail>},
}};
} // namespace

int ShowFileHeader(const CPeDocument& document, CViewRows& out) {
    // The file header lies where file offset and RVA agree, so no section table is needed to give
    // its addresses.
    return ShowFieldTable(document, out, document.Image().GetFileHeader(), FieldPlace::Header,
                          kFileHeaderFields);
}
