// The rows of the version information: the fixed file information, then
// StringFileInfo's keys and values and VarFileInfo's translations, from the
// document's decoded VS_VERSIONINFO.

#include "document/VersionInfo.h"
#include "listctrl/CellCap.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/ResourceContent.h"
#include "views/ResourceText.h"

#include <array>
#include <cstdio>
#include <string>

using namespace pe;

namespace {
std::string VersionText(std::uint32_t dwMs, std::uint32_t dwLs) {
    char szText[64];
    std::snprintf(szText, sizeof szText, "%u.%u.%u.%u", dwMs >> 16, dwMs & 0xFFFF, dwLs >> 16,
                  dwLs & 0xFFFF);
    return szText;
}

std::string FileVersionDetail(const CFieldContext& context) {
    auto ls = context.image.Reader().Field(context.qwRecord, fixed_file_info::kFileVersionLS);
    return context.value && ls ? VersionText(*context.value, *ls) : std::string(kUnreadableCell);
}
std::string ProductVersionDetail(const CFieldContext& context) {
    auto ls = context.image.Reader().Field(context.qwRecord, fixed_file_info::kProductVersionLS);
    return context.value && ls ? VersionText(*context.value, *ls) : std::string(kUnreadableCell);
}

constexpr std::array<FlagText, 6> kFileFlags{{
    {0x01, "VS_FF_DEBUG"},
    {0x02, "VS_FF_PRERELEASE"},
    {0x04, "VS_FF_PATCHED"},
    {0x08, "VS_FF_PRIVATEBUILD"},
    {0x10, "VS_FF_INFOINFERRED"},
    {0x20, "VS_FF_SPECIALBUILD"},
}};
std::string FileFlagsDetail(std::uint32_t dwFlags) {
    return FormatFlagList(dwFlags, kFileFlags);
}

constexpr std::array<ValueName, 9> kFileOsNames{{
    {0x00000000, "VOS_UNKNOWN"},
    {0x00000004, "VOS__WINDOWS32"},
    {0x00010000, "VOS_DOS"},
    {0x00010001, "VOS_DOS_WINDOWS16"},
    {0x00010004, "VOS_DOS_WINDOWS32"},
    {0x00040000, "VOS_NT"},
    {0x00040004, "VOS_NT_WINDOWS32"},
    {0x00020000, "VOS_OS216"},
    {0x00030000, "VOS_OS232"},
}};
std::string FileOsDetail(std::uint32_t dwOs) {
    return NameOfValue(dwOs, kFileOsNames, "未知");
}

constexpr std::array<ValueName, 7> kFileTypeNames{{
    {0, "VFT_UNKNOWN 未知"},
    {1, "VFT_APP 应用程序"},
    {2, "VFT_DLL 动态链接库"},
    {3, "VFT_DRV 驱动程序"},
    {4, "VFT_FONT 字体"},
    {5, "VFT_VXD 虚拟设备"},
    {7, "VFT_STATIC_LIB 静态库"},
}};
std::string FileTypeDetail(std::uint32_t dwType) {
    return NameOfValue(dwType, kFileTypeNames, "未知");
}

constexpr std::array<FieldDef, 13> kFixedFileInfoFields = {{
    {fixed_file_info::kSignature, FieldValue::Hex, "DWORD  dwSignature", "签名，总是0xFEEF04BD"},
    {fixed_file_info::kStrucVersion, FieldValue::Hex, "DWORD  dwStrucVersion", "结构版本"},
    {fixed_file_info::kFileVersionMS, FieldValue::Hex, "DWORD  dwFileVersionMS", "文件版本",
     FileVersionDetail},
    {fixed_file_info::kFileVersionLS, FieldValue::Hex, "DWORD  dwFileVersionLS",
     "文件版本的低32位"},
    {fixed_file_info::kProductVersionMS, FieldValue::Hex, "DWORD  dwProductVersionMS", "产品版本",
     ProductVersionDetail},
    {fixed_file_info::kProductVersionLS, FieldValue::Hex, "DWORD  dwProductVersionLS",
     "产品版本的低32位"},
    {fixed_file_info::kFileFlagsMask, FieldValue::Hex, "DWORD  dwFileFlagsMask",
     "dwFileFlags 中有效的位"},
    {fixed_file_info::kFileFlags, FieldValue::Hex, "DWORD  dwFileFlags", "文件标志",
     DecodeValue<FileFlagsDetail>},
    {fixed_file_info::kFileOS, FieldValue::Hex, "DWORD  dwFileOS", "适用的操作系统",
     DecodeValue<FileOsDetail>},
    {fixed_file_info::kFileType, FieldValue::Hex, "DWORD  dwFileType", "文件类型",
     DecodeValue<FileTypeDetail>},
    {fixed_file_info::kFileSubtype, FieldValue::Hex, "DWORD  dwFileSubtype", "文件子类型"},
    {fixed_file_info::kFileDateMS, FieldValue::Hex, "DWORD  dwFileDateMS", "文件日期的高32位"},
    {fixed_file_info::kFileDateLS, FieldValue::Hex, "DWORD  dwFileDateLS", "文件日期的低32位"},
}};

// The fixed information counts against the limit as these rows.
static_assert(kFixedFileInfoFields.size() == kFixedFileInfoItems);
} // namespace

CResourceContent VersionInfoContent(const CPeImage& image, const CResourceBytes& data,
                                    const CVersionInfo& info) {
    CResourceContent content;
    if (info.qwFixedInfo)
        content.vecRows = BuildFieldRows(image, data.dwRva + *info.qwFixedInfo, FieldPlace::Section,
                                         kFixedFileInfoFields);
    for (const CVersionEntry& entry : info.vecEntries) {
        if (entry.eKind == CVersionEntry::Kind::String) {
            // A value longer than a cell shows its first bytes and that it was cut.
            std::string strValue = entry.strValue;
            CapCellText(strValue);
            content.vecRows.push_back(ContentRow(image, data.dwRva + entry.qwAt, entry.strKey,
                                                 std::move(strValue),
                                                 "StringFileInfo\\" + entry.strTable));
        } else {
            content.vecRows.push_back(
                ContentRow(image, data.dwRva + entry.qwAt, entry.strKey,
                           FormatHex(entry.wLanguage, 2) + " " + FormatHex(entry.wCodePage, 2),
                           "VarFileInfo  (" + ResourceLanguageText(entry.wLanguage) + "，代码页 " +
                               std::to_string(entry.wCodePage) + ")"));
        }
    }
    content.cut = info.cut;
    return content;
}
