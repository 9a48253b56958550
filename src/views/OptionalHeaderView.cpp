#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr std::array<ValueName, 3> kMagicNames = {{
    {0x0107, "ROM镜像"},
    {0x010B, "NT 32位执行文件"},
    {0x020B, "NT 64位执行文件"},
}};
constexpr const char* kUnknownMagic = "UnKnown";

constexpr std::array<ValueName, 7> kSubsystemNames = {{
    {1, "Not require a subsystem"},
    {2, "Windows GUI Subsystem"},
    {3, "Windows CUI Subsystem"},
    {5, "OS/2 CUI Subsystem"},
    {7, "Posix CUI Subsystem"},
    {8, "native Win9x driver"},
    {9, "Windows CE subsystem"},
}};
constexpr const char* kUnknownSubsystem = "UnKnown Subsystem";

std::string MagicDetail(std::uint32_t dwMagic) {
    return NameOfValue(dwMagic, kMagicNames, kUnknownMagic);
}

std::string SubsystemDetail(std::uint32_t dwSubsystem) {
    return NameOfValue(dwSubsystem, kSubsystemNames, kUnknownSubsystem);
}

// Always the 32-bit layout, whatever Magic says: an image that claims the
// 64-bit form shows the bytes found at these offsets.
constexpr std::array<FieldDef, 31> kOptionalHeaderFields = {{
    {0, FieldValue::Hex, 2, "WORD   Magic", "魔数", MagicDetail},
    {2, FieldValue::Hex, 1, "BYTE   MajorLinkerVersion", "链接器主版本号"},
    {3, FieldValue::Hex, 1, "BYTE   MinorLinkerVersion", "链接器次版本号"},
    {4, FieldValue::Hex, 4, "DWORD  SizeOfCode", "代码段大小"},
    {8, FieldValue::Hex, 4, "DWORD  SizeOfInitializedData", "已初始化的数据大小"},
    {12, FieldValue::Hex, 4, "DWORD  SizeOfUninitializedData", "未初始化的数据大小"},
    {16, FieldValue::Hex, 4, "DWORD  AddressOfEntryPoint", "程序入口点"},
    {20, FieldValue::Hex, 4, "DWORD  BaseOfCode", "代码地址"},
    {24, FieldValue::Hex, 4, "DWORD  BaseOfData", "数据地址"},
    {28, FieldValue::Hex, 4, "DWORD  ImageBase", "映像基址。加载到内存时优先加载的地址。"},
    {32, FieldValue::Hex, 4, "DWORD  SectionAlignment", "内存中单元块大小"},
    {36, FieldValue::Hex, 4, "DWORD  FileAlignment", "文件中单元块大小"},
    {40, FieldValue::Hex, 2, "WORD   MajorOperatingSystemVersion", "操作系统主版本号"},
    {42, FieldValue::Hex, 2, "WORD   MinorOperatingSystemVersion", "操作系统次版本号"},
    {44, FieldValue::Hex, 2, "WORD   MajorImageVersion", "映像文件主版本号"},
    {46, FieldValue::Hex, 2, "WORD   MinorImageVersion", "映像文件次版本号"},
    {48, FieldValue::Hex, 2, "WORD   MajorSubsystemVersion", "子系统主版本号"},
    {50, FieldValue::Hex, 2, "WORD   MinorSubsystemVersion", "子系统次版本号"},
    {52, FieldValue::Hex, 4, "DWORD  Win32VersionValue", "保留项"},
    {56, FieldValue::Hex, 4, "DWORD  SizeOfImage", "映像文件大小"},
    {60, FieldValue::Hex, 4, "DWORD  SizeOfHeaders",
     "所有头的大小\t\t所有头的总和，包括数据目录和节头"},
    {64, FieldValue::Hex, 4, "DWORD  CheckSum",
     "校验和            对当前版本的NT，只校验映像是否是NT驱动程序。"},
    {68, FieldValue::Hex, 2, "WORD   Subsystem", "子系统", SubsystemDetail},
    {70, FieldValue::Hex, 2, "WORD   DllCharacteristics", "DLL特性(已废弃)"},
    {72, FieldValue::Hex, 4, "DWORD  SizeOfStackReserve", "保留的栈大小"},
    {76, FieldValue::Hex, 4, "DWORD  SizeOfStackCommit", "交付使用的栈大小"},
    {80, FieldValue::Hex, 4, "DWORD  SizeOfHeapReserve", "保留的堆大小"},
    {84, FieldValue::Hex, 4, "DWORD  SizeOfHeapCommit", "交付使用的堆大小"},
    {88, FieldValue::Hex, 4, "DWORD  LoaderFlags", "加载器标志 (已废弃)"},
    {92, FieldValue::Hex, 4, "DWORD  NumberOfRvaAndSizes", "数据目录个数"},
    {96, FieldValue::Nested, 0, "IMAGE_DATA_DIRECTORY  DataDirectory[16]", "数据目录数组"},
}};
} // namespace

int CPeListCtrl::ShowOptionalHeader() {
    ImagePos optionalHeader = GetImage().GetOptionalHeader();
    if (!optionalHeader)
        return 0;
    auto rows = BuildFieldRows(GetImage().Reader(), *optionalHeader, kOptionalHeaderFields);
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    return static_cast<int>(rows.size());
}
