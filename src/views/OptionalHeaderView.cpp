#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <array>

using namespace pe;

namespace {
// These names only label the Magic value. Finding 0x020B here does not switch the field table to
// another layout. The array size is written out, so it must grow with the list: too many entries
// do not compile, and too few leave value-initialized ones at the end.
constexpr std::array<ValueName, 3> kMagicNames = {{
    {0x0107, "ROM镜像"},
    {0x010B, "NT 32位执行文件"},
    {0x020B, "NT 64位执行文件"},
}};
// Handed to NameOfValue as the text for a Magic that kMagicNames does not list, such as 0.
constexpr const char* kUnknownMagic = "UnKnown";

// The numbers are not contiguous, so a name is found by its value and not by its position: 5 is
// the fourth entry. Values left out, such as 4 or 10, depend on the fallback text below. As with
// the magic names, the size has to match the number of entries.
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

// Passed to DecodeValue as a template argument in the Magic entry, so its signature has to stay
// the one the other decoders have: a 32-bit value in, a string out, even though the field is a
// WORD.
std::string MagicDetail(std::uint32_t dwMagic) {
    return NameOfValue(dwMagic, kMagicNames, kUnknownMagic);
}

// The Subsystem counterpart of MagicDetail, with its own names and fallback. A value of 3 gives
// "Windows CUI Subsystem".
std::string SubsystemDetail(std::uint32_t dwSubsystem) {
    return NameOfValue(dwSubsystem, kSubsystemNames, kUnknownSubsystem);
}

// The PE32 layout, for every Magic but 0x020B.
constexpr std::array<FieldDef, 31> kOptionalHeaderFields = {{
    {optional_header::kMagic, FieldValue::Hex, "WORD   Magic", "魔数", DecodeValue<MagicDetail>},
    {optional_header::kMajorLinkerVersion, FieldValue::Hex, "BYTE   MajorLinkerVersion",
     "链接器主版本号"},
    {optional_header::kMinorLinkerVersion, FieldValue::Hex, "BYTE   MinorLinkerVersion",
     "链接器次版本号"},
    {optional_header::kSizeOfCode, FieldValue::Hex, "DWORD  SizeOfCode", "代码段大小"},
    {optional_header::kSizeOfInitializedData, FieldValue::Hex, "DWORD  SizeOfInitializedData",
     "已初始化的数据大小"},
    {optional_header::kSizeOfUninitializedData, FieldValue::Hex, "DWORD  SizeOfUninitializedData",
     "未初始化的数据大小"},
    {optional_header::kAddressOfEntryPoint, FieldValue::Hex, "DWORD  AddressOfEntryPoint",
     "程序入口点"},
    {optional_header::kBaseOfCode, FieldValue::Hex, "DWORD  BaseOfCode", "代码地址"},
    {optional_header::kBaseOfData, FieldValue::Hex, "DWORD  BaseOfData", "数据地址"},
    {optional_header::kImageBase, FieldValue::Hex, "DWORD  ImageBase",
     "映像基址。加载到内存时优先加载的地址。"},
    {optional_header::kSectionAlignment, FieldValue::Hex, "DWORD  SectionAlignment",
     "内存中单元块大小"},
    {optional_header::kFileAlignment, FieldValue::Hex, "DWORD  FileAlignment", "文件中单元块大小"},
    {optional_header::kMajorOperatingSystemVersion, FieldValue::Hex,
     "WORD   MajorOperatingSystemVersion", "操作系统主版本号"},
    {optional_header::kMinorOperatingSystemVersion, FieldValue::Hex,
     "WORD   MinorOperatingSystemVersion", "操作系统次版本号"},
    {optional_header::kMajorImageVersion, FieldValue::Hex, "WORD   MajorImageVersion",
     "映像文件主版本号"},
    {optional_header::kMinorImageVersion, FieldValue::Hex, "WORD   MinorImageVersion",
     "映像文件次版本号"},
    {optional_header::kMajorSubsystemVersion, FieldValue::Hex, "WORD   MajorSubsystemVersion",
     "子系统主版本号"},
    {optional_header::kMinorSubsystemVersion, FieldValue::Hex, "WORD   MinorSubsystemVersion",
     "子系统次版本号"},
    {optional_header::kWin32VersionValue, FieldValue::Hex, "DWORD  Win32VersionValue", "保留项"},
    {optional_header::kSizeOfImage, FieldValue::Hex, "DWORD  SizeOfImage", "映像文件大小"},
    {optional_header::kSizeOfHeaders, FieldValue::Hex, "DWORD  SizeOfHeaders",
     "所有头的大小\t\t所有头的总和，包括数据目录和节头"},
    {optional_header::kCheckSum, FieldValue::Hex, "DWORD  CheckSum",
     "校验和            对当前版本的NT，只校验映像是否是NT驱动程序。"},
    {optional_header::kSubsystem, FieldValue::Hex, "WORD   Subsystem", "子系统",
     DecodeValue<SubsystemDetail>},
    {optional_header::kDllCharacteristics, FieldValue::Hex, "WORD   DllCharacteristics",
     "DLL特性(已废弃)"},
    {optional_header::kSizeOfStackReserve, FieldValue::Hex, "DWORD  SizeOfStackReserve",
     "保留的栈大小"},
    {optional_header::kSizeOfStackCommit, FieldValue::Hex, "DWORD  SizeOfStackCommit",
     "交付使用的栈大小"},
    {optional_header::kSizeOfHeapReserve, FieldValue::Hex, "DWORD  SizeOfHeapReserve",
     "保留的堆大小"},
    {optional_header::kSizeOfHeapCommit, FieldValue::Hex, "DWORD  SizeOfHeapCommit",
     "交付使用的堆大小"},
    {optional_header::kLoaderFlags, FieldValue::Hex, "DWORD  LoaderFlags", "加载器标志 (已废弃)"},
    {optional_header::kNumberOfRvaAndSizes, FieldValue::Hex, "DWORD  NumberOfRvaAndSizes",
     "数据目录个数"},
    {optional_header::kDataDirectory, FieldValue::Nested, "IMAGE_DATA_DIRECTORY  DataDirectory[16]",
     "数据目录数组"},
}};

// PE32+: no BaseOfData, and ImageBase and the stack and heap sizes 8 bytes wide.
constexpr std::array<FieldDef, 30> kOptionalHeader64Fields = {{
    {optional_header64::kMagic, FieldValue::Hex, "WORD   Magic", "魔数", DecodeValue<MagicDetail>},
    {optional_header64::kMajorLinkerVersion, FieldValue::Hex, "BYTE   MajorLinkerVersion",
     "链接器主版本号"},
    {optional_header64::kMinorLinkerVersion, FieldValue::Hex, "BYTE   MinorLinkerVersion",
     "链接器次版本号"},
    {optional_header64::kSizeOfCode, FieldValue::Hex, "DWORD  SizeOfCode", "代码段大小"},
    {optional_header64::kSizeOfInitializedData, FieldValue::Hex, "DWORD  SizeOfInitializedData",
     "已初始化的数据大小"},
    {optional_header64::kSizeOfUninitializedData, FieldValue::Hex, "DWORD  SizeOfUninitializedData",
     "未初始化的数据大小"},
    {optional_header64::kAddressOfEntryPoint, FieldValue::Hex, "DWORD  AddressOfEntryPoint",
     "程序入口点"},
    {optional_header64::kBaseOfCode, FieldValue::Hex, "DWORD  BaseOfCode", "代码地址"},
    {optional_header64::kImageBase, FieldValue::Hex, "ULONGLONG  ImageBase",
     "映像基址。加载到内存时优先加载的地址。"},
    {optional_header64::kSectionAlignment, FieldValue::Hex, "DWORD  SectionAlignment",
     "内存中单元块大小"},
    {optional_header64::kFileAlignment, FieldValue::Hex, "DWORD  FileAlignment",
     "文件中单元块大小"},
    {optional_header64::kMajorOperatingSystemVersion, FieldValue::Hex,
     "WORD   MajorOperatingSystemVersion", "操作系统主版本号"},
    {optional_header64::kMinorOperatingSystemVersion, FieldValue::Hex,
     "WORD   MinorOperatingSystemVersion", "操作系统次版本号"},
    {optional_header64::kMajorImageVersion, FieldValue::Hex, "WORD   MajorImageVersion",
     "映像文件主版本号"},
    {optional_header64::kMinorImageVersion, FieldValue::Hex, "WORD   MinorImageVersion",
     "映像文件次版本号"},
    {optional_header64::kMajorSubsystemVersion, FieldValue::Hex, "WORD   MajorSubsystemVersion",
     "子系统主版本号"},
    {optional_header64::kMinorSubsystemVersion, FieldValue::Hex, "WORD   MinorSubsystemVersion",
     "子系统次版本号"},
    {optional_header64::kWin32VersionValue, FieldValue::Hex, "DWORD  Win32VersionValue", "保留项"},
    {optional_header64::kSizeOfImage, FieldValue::Hex, "DWORD  SizeOfImage", "映像文件大小"},
    {optional_header64::kSizeOfHeaders, FieldValue::Hex, "DWORD  SizeOfHeaders",
     "所有头的大小\t\t所有头的总和，包括数据目录和节头"},
    {optional_header64::kCheckSum, FieldValue::Hex, "DWORD  CheckSum",
     "校验和            对当前版本的NT，只校验映像是否是NT驱动程序。"},
    {optional_header64::kSubsystem, FieldValue::Hex, "WORD   Subsystem", "子系统",
     DecodeValue<SubsystemDetail>},
    {optional_header64::kDllCharacteristics, FieldValue::Hex, "WORD   DllCharacteristics",
     "DLL特性(已废弃)"},
    {optional_header64::kSizeOfStackReserve, FieldValue::Hex, "ULONGLONG  SizeOfStackReserve",
     "保留的栈大小"},
    {optional_header64::kSizeOfStackCommit, FieldValue::Hex, "ULONGLONG  SizeOfStackCommit",
     "交付使用的栈大小"},
    {optional_header64::kSizeOfHeapReserve, FieldValue::Hex, "ULONGLONG  SizeOfHeapReserve",
     "保留的堆大小"},
    {optional_header64::kSizeOfHeapCommit, FieldValue::Hex, "ULONGLONG  SizeOfHeapCommit",
     "交付使用的堆大小"},
    {optional_header64::kLoaderFlags, FieldValue::Hex, "DWORD  LoaderFlags", "加载器标志 (已废弃)"},
    {optional_header64::kNumberOfRvaAndSizes, FieldValue::Hex, "DWORD  NumberOfRvaAndSizes",
     "数据目录个数"},
    {optional_header64::kDataDirectory, FieldValue::Nested,
     "IMAGE_DATA_DIRECTORY  DataDirectory[16]", "数据目录数组"},
}};
} // namespace

int CPeListCtrl::ShowOptionalHeader() {
    const CPeImage& image = GetImage();
    if (image.IsLoaded() && IsPe32Plus(image.Reader()))
        return ShowFieldTable(image.GetOptionalHeader(), FieldPlace::Header,
                              kOptionalHeader64Fields);
    return ShowFieldTable(image.GetOptionalHeader(), FieldPlace::Header, kOptionalHeaderFields);
}
