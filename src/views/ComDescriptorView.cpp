/*
 * Shows the .NET header named by the COM descriptor directory. ShowComDescriptor first asks for
 * the single row that stands for a directory outside the image; otherwise it passes the header's
 * position and kCor20Fields to ShowFieldTable. The table ties fields to their labels, notes and,
 * for some, a detail function. Those functions receive the record's position, so a detail can
 * depend on a neighbouring field.
 */
#include "image/PeHeaders.h"
#include "views/DirectoryOutside.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <array>
#include <string>

using namespace pe;

namespace {
// The values are single bits and can combine: 0x00000003 is ILONLY together with 32BITREQUIRED.
constexpr std::array<FlagText, 7> kComFlags{{
    {0x00000001, "ILONLY"},
    {0x00000002, "32BITREQUIRED"},
    {0x00000004, "IL_LIBRARY"},
    {0x00000008, "STRONGNAMESIGNED"},
    {0x00000010, "NATIVE_ENTRYPOINT"},
    {0x00010000, "TRACKDEBUGDATA"},
    {0x00020000, "32BITPREFERRED"},
}};
std::string ComFlagsDetail(std::uint32_t dwFlags) {
    return FormatFlagList(dwFlags, kComFlags);
}

// Metadata tables a token's high byte names, for the entry point's note.
constexpr std::array<ValueName, 2> kTokenTables{{
    {0x06, "MethodDef"},
    {0x26, "File"},
}};

// The field means different things depending on Flags, so Flags is read from the same record
// first. If either is unreadable, the value cannot be interpreted.
std::string EntryPointDetail(const CFieldContext& context) {
    auto flags = context.image.Reader().Field(context.qwRecord, cor20_header::kFlags);
    if (!context.value || !flags)
        return kUnreadableCell;
    // With this flag the value is an RVA. It must be tested before the token is split, or the
    // address would be shown as a table and a row.
    if ((*flags & cor20_header::kFlagNativeEntryPoint) != 0)
        return "本机入口点 RVA，文件地址 " + FormatFileAddress(context.image, *context.value);
    if (*context.value == 0)
        return "无入口点";
    // The high byte is the metadata table and the low 24 bits the row: 0x06000001 gives 0x06,
    // MethodDef, row 1.
    return "元数据标记，表 " + NameOfValue(*context.value >> 24, kTokenTables, "未知") + "，行 " +
           std::to_string(*context.value & 0x00FFFFFF);
}

// Shown on the major version's row and joined with the minor one: 2 and 5 read as "2.5". Half a
// version would mislead, so both must be readable.
std::string RuntimeVersionDetail(const CFieldContext& context) {
    auto minor = context.image.Reader().Field(context.qwRecord, cor20_header::kMinorRuntimeVersion);
    return context.value && minor ? std::to_string(*context.value) + "." + std::to_string(*minor)
                                  : std::string(kUnreadableCell);
}

// An RVA of 0 means that there is no metadata address, so no section is looked up for it.
std::string SectionDetail(const CFieldContext& context) {
    if (!context.value || *context.value == 0)
        return kUnreadableCell;
    return "In Section: \"" + context.image.GetSectionNameOfRva(*context.value) + "\"";
}

// The array's order is the order of the rows. Its size is fixed at 19: a shorter list would still
// compile and leave empty definitions at the end. Details wrapped in DecodeValue need the field's
// value alone, while the others take the whole context.
constexpr std::array<FieldDef, 19> kCor20Fields = {{
    {cor20_header::kCb, FieldValue::Hex, "DWORD  cb", "本结构的大小"},
    {cor20_header::kMajorRuntimeVersion, FieldValue::Hex, "WORD   MajorRuntimeVersion",
     "运行时版本", RuntimeVersionDetail},
    {cor20_header::kMinorRuntimeVersion, FieldValue::Hex, "WORD   MinorRuntimeVersion",
     "运行时次版本号"},
    {cor20_header::kMetaDataRva, FieldValue::Hex, "DWORD  MetaData.VirtualAddress", "元数据的RVA",
     SectionDetail},
    {cor20_header::kMetaDataSize, FieldValue::Hex, "DWORD  MetaData.Size", "元数据的大小"},
    {cor20_header::kFlags, FieldValue::Hex, "DWORD  Flags", "标志", DecodeValue<ComFlagsDetail>},
    {cor20_header::kEntryPoint, FieldValue::Hex, "DWORD  EntryPointToken", "入口点",
     EntryPointDetail},
    {cor20_header::kResourcesRva, FieldValue::Hex, "DWORD  Resources.VirtualAddress",
     "托管资源的RVA"},
    {cor20_header::kResourcesSize, FieldValue::Hex, "DWORD  Resources.Size", "托管资源的大小"},
    {cor20_header::kStrongNameSignatureRva, FieldValue::Hex,
     "DWORD  StrongNameSignature.VirtualAddress", "强名称签名的RVA"},
    {cor20_header::kStrongNameSignatureSize, FieldValue::Hex, "DWORD  StrongNameSignature.Size",
     "强名称签名的大小"},
    {cor20_header::kCodeManagerTableRva, FieldValue::Hex, "DWORD  CodeManagerTable.VirtualAddress",
     "代码管理器表的RVA，总是0"},
    {cor20_header::kCodeManagerTableSize, FieldValue::Hex, "DWORD  CodeManagerTable.Size",
     "代码管理器表的大小"},
    {cor20_header::kVTableFixupsRva, FieldValue::Hex, "DWORD  VTableFixups.VirtualAddress",
     "虚表修正数组的RVA"},
    {cor20_header::kVTableFixupsSize, FieldValue::Hex, "DWORD  VTableFixups.Size",
     "虚表修正数组的大小"},
    {cor20_header::kExportAddressTableJumpsRva, FieldValue::Hex,
     "DWORD  ExportAddressTableJumps.VirtualAddress", "导出地址表跳转的RVA，总是0"},
    {cor20_header::kExportAddressTableJumpsSize, FieldValue::Hex,
     "DWORD  ExportAddressTableJumps.Size", "导出地址表跳转的大小"},
    {cor20_header::kManagedNativeHeaderRva, FieldValue::Hex,
     "DWORD  ManagedNativeHeader.VirtualAddress", "预编译映像头的RVA"},
    {cor20_header::kManagedNativeHeaderSize, FieldValue::Hex, "DWORD  ManagedNativeHeader.Size",
     "预编译映像头的大小"},
}};
} // namespace

int CPeListCtrl::ShowComDescriptor() {
    const CPeImage& image = GetImage();
    // Has to come before the field table, whose fields can be read only where the header lies
    // inside the image.
    if (auto row = DirectoryOutsideImageRow(image, data_directory::kComDescriptor,
                                            tree_text::kComDescriptor, tree_text::kCor20Header)) {
        AddFieldRow(*row);
        return 1;
    }
    // The directory is looked up only in a loaded image; otherwise ShowFieldTable gets an empty
    // position.
    return ShowFieldTable(image.IsLoaded()
                              ? GetDataDirectory(image.Reader(), data_directory::kComDescriptor)
                              : std::nullopt,
                          FieldPlace::Section, kCor20Fields);
}
