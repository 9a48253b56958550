/*
 * Shows the load configuration directory of a PE image, and the two function tables it leads to,
 * as lists. ShowLoadConfigDirectory picks the 32-bit or 64-bit field table by the image's format,
 * cuts it to the structure's own Size and hands it to ShowFieldTable, which works from the field
 * rows with their notes and optional decoders. ShowLoadConfigTableList takes a selector instead
 * and walks either the SafeSEH handlers or the Guard CF functions, adding a row per entry and then
 * passing on whether the walk was cut short.
 */
#include "image/LoadConfigWalk.h"
#include "views/AddressDetail.h"
#include "views/DetailSelector.h"
#include "views/DirectoryText.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {
using namespace pe;
using namespace pe::load_config;

// Names come out in table order, lowest bit first: 0x00000500 gives "CF_INSTRUMENTED,
// CF_FUNCTION_TABLE_PRESENT". Bits without a row, such as 0x00200000, add no name. The top four
// bits are left out because in the PE format they hold a size, not flags; GuardFlagsDetail reports
// the entry size separately. Keep the array size equal to the number of rows: a spare slot would
// be zero-filled, and FormatFlagList would build a string_view from its null text.
constexpr std::array<FlagText, 17> kGuardFlagNames = {{
    {0x00000100, "CF_INSTRUMENTED"},
    {0x00000200, "CFW_INSTRUMENTED"},
    {0x00000400, "CF_FUNCTION_TABLE_PRESENT"},
    {0x00000800, "SECURITY_COOKIE_UNUSED"},
    {0x00001000, "PROTECT_DELAYLOAD_IAT"},
    {0x00002000, "DELAYLOAD_IAT_IN_ITS_OWN_SECTION"},
    {0x00004000, "CF_EXPORT_SUPPRESSION_INFO_PRESENT"},
    {0x00008000, "CF_ENABLE_EXPORT_SUPPRESSION"},
    {0x00010000, "CF_LONGJUMP_TABLE_PRESENT"},
    {0x00020000, "RF_INSTRUMENTED"},
    {0x00040000, "RF_ENABLE"},
    {0x00080000, "RF_STRICT"},
    {0x00100000, "RETPOLINE_PRESENT"},
    {0x00400000, "EH_CONTINUATION_TABLE_PRESENT"},
    {0x00800000, "XFG_ENABLED"},
    {0x01000000, "CASTGUARD_PRESENT"},
    {0x02000000, "MEMCPY_PRESENT"},
}};

// The decoder for the GuardFlags row in both field tables. The entry size is appended even when no
// flag has a name, so the text is never empty.
std::string GuardFlagsDetail(std::uint32_t dwFlags) {
    std::string strList = FormatFlagList(dwFlags, kGuardFlagNames);
    // The separator is needed only after a name. For 0x00000500 the size follows "CF_INSTRUMENTED,
    // CF_FUNCTION_TABLE_PRESENT, ", while for 0 the text starts with the size label.
    if (!strList.empty())
        strList += ", ";
    return strList + "表项大小 : " + std::to_string(GuardCfEntrySize(dwFlags));
}

// In the order of the structure; each linker version appended fields.
constexpr std::array<FieldDef, 52> kLoadConfigFields = {{
    {kSize, FieldValue::Hex, "DWORD  Size", "结构的大小，随链接器版本增长"},
    {kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "创建时间",
     DecodeValue<FormatTimeStamp>},
    {kMajorVersion, FieldValue::Hex, "WORD   MajorVersion", "主版本号"},
    {kMinorVersion, FieldValue::Hex, "WORD   MinorVersion", "次版本号"},
    {kGlobalFlagsClear, FieldValue::Hex, "DWORD  GlobalFlagsClear", "加载时清除的全局标志"},
    {kGlobalFlagsSet, FieldValue::Hex, "DWORD  GlobalFlagsSet", "加载时设置的全局标志"},
    {kCriticalSectionDefaultTimeout, FieldValue::Hex, "DWORD  CriticalSectionDefaultTimeout",
     "临界区的默认超时"},
    {kDeCommitFreeBlockThreshold, FieldValue::Hex, "DWORD  DeCommitFreeBlockThreshold",
     "堆：释放块的反提交阈值"},
    {kDeCommitTotalFreeThreshold, FieldValue::Hex, "DWORD  DeCommitTotalFreeThreshold",
     "堆：空闲总量的反提交阈值"},
    {kLockPrefixTable, FieldValue::Hex, "DWORD  LockPrefixTable", "LOCK前缀指令地址表",
     VirtualAddressDetail},
    {kMaximumAllocationSize, FieldValue::Hex, "DWORD  MaximumAllocationSize", "堆：最大分配大小"},
    {kVirtualMemoryThreshold, FieldValue::Hex, "DWORD  VirtualMemoryThreshold", "堆：虚拟内存阈值"},
    {kProcessHeapFlags, FieldValue::Hex, "DWORD  ProcessHeapFlags", "进程堆的标志"},
    {kProcessAffinityMask, FieldValue::Hex, "DWORD  ProcessAffinityMask", "进程的CPU亲和掩码"},
    {kCSDVersion, FieldValue::Hex, "WORD   CSDVersion", "服务包版本"},
    {kDependentLoadFlags, FieldValue::Hex, "WORD   DependentLoadFlags", "依赖DLL的加载标志"},
    {kEditList, FieldValue::Hex, "DWORD  EditList", "保留", VirtualAddressDetail},
    {kSecurityCookie, FieldValue::Hex, "DWORD  SecurityCookie", "安全Cookie(/GS)的地址",
     VirtualAddressDetail},
    {kSEHandlerTable, FieldValue::Hex, "DWORD  SEHandlerTable", "安全异常处理函数表(SafeSEH)",
     VirtualAddressDetail},
    {kSEHandlerCount, FieldValue::Hex, "DWORD  SEHandlerCount", "安全异常处理函数个数"},
    {kGuardCFCheckFunctionPointer, FieldValue::Hex, "DWORD  GuardCFCheckFunctionPointer",
     "Guard CF检查函数指针", VirtualAddressDetail},
    {kGuardCFDispatchFunctionPointer, FieldValue::Hex, "DWORD  GuardCFDispatchFunctionPointer",
     "Guard CF分派函数指针", VirtualAddressDetail},
    {kGuardCFFunctionTable, FieldValue::Hex, "DWORD  GuardCFFunctionTable",
     "Guard CF函数表(有效的间接调用目标)", VirtualAddressDetail},
    {kGuardCFFunctionCount, FieldValue::Hex, "DWORD  GuardCFFunctionCount", "Guard CF函数个数"},
    {kGuardFlags, FieldValue::Hex, "DWORD  GuardFlags", "Guard 标志",
     DecodeValue<GuardFlagsDetail>},
    {kCodeIntegrityFlags, FieldValue::Hex, "WORD   CodeIntegrity.Flags", "代码完整性：标志"},
    {kCodeIntegrityCatalog, FieldValue::Hex, "WORD   CodeIntegrity.Catalog", "代码完整性：目录"},
    {kCodeIntegrityCatalogOffset, FieldValue::Hex, "DWORD  CodeIntegrity.CatalogOffset",
     "代码完整性：目录偏移"},
    {kCodeIntegrityReserved, FieldValue::Hex, "DWORD  CodeIntegrity.Reserved", "代码完整性：保留"},
    {kGuardAddressTakenIatEntryTable, FieldValue::Hex, "DWORD  GuardAddressTakenIatEntryTable",
     "取地址的IAT表项表", VirtualAddressDetail},
    {kGuardAddressTakenIatEntryCount, FieldValue::Hex, "DWORD  GuardAddressTakenIatEntryCount",
     "取地址的IAT表项个数"},
    {kGuardLongJumpTargetTable, FieldValue::Hex, "DWORD  GuardLongJumpTargetTable", "longjmp目标表",
     VirtualAddressDetail},
    {kGuardLongJumpTargetCount, FieldValue::Hex, "DWORD  GuardLongJumpTargetCount",
     "longjmp目标个数"},
    {kDynamicValueRelocTable, FieldValue::Hex, "DWORD  DynamicValueRelocTable", "动态值重定位表",
     VirtualAddressDetail},
    {kCHPEMetadataPointer, FieldValue::Hex, "DWORD  CHPEMetadataPointer", "CHPE元数据指针",
     VirtualAddressDetail},
    {kGuardRFFailureRoutine, FieldValue::Hex, "DWORD  GuardRFFailureRoutine", "RFG失败处理函数",
     VirtualAddressDetail},
    {kGuardRFFailureRoutineFunctionPointer, FieldValue::Hex,
     "DWORD  GuardRFFailureRoutineFunctionPointer", "RFG失败处理函数指针", VirtualAddressDetail},
    {kDynamicValueRelocTableOffset, FieldValue::Hex, "DWORD  DynamicValueRelocTableOffset",
     "动态值重定位表的偏移"},
    {kDynamicValueRelocTableSection, FieldValue::Hex, "WORD   DynamicValueRelocTableSection",
     "动态值重定位表所在节"},
    {kReserved2, FieldValue::Hex, "WORD   Reserved2", "保留"},
    {kGuardRFVerifyStackPointerFunctionPointer, FieldValue::Hex,
     "DWORD  GuardRFVerifyStackPointerFunctionPointer", "RFG栈指针校验函数指针",
     VirtualAddressDetail},
    {kHotPatchTableOffset, FieldValue::Hex, "DWORD  HotPatchTableOffset", "热补丁表的偏移"},
    {kReserved3, FieldValue::Hex, "DWORD  Reserved3", "保留"},
    {kEnclaveConfigurationPointer, FieldValue::Hex, "DWORD  EnclaveConfigurationPointer",
     "Enclave配置指针", VirtualAddressDetail},
    {kVolatileMetadataPointer, FieldValue::Hex, "DWORD  VolatileMetadataPointer", "易变元数据指针",
     VirtualAddressDetail},
    {kGuardEHContinuationTable, FieldValue::Hex, "DWORD  GuardEHContinuationTable", "EH延续目标表",
     VirtualAddressDetail},
    {kGuardEHContinuationCount, FieldValue::Hex, "DWORD  GuardEHContinuationCount",
     "EH延续目标个数"},
    {kGuardXFGCheckFunctionPointer, FieldValue::Hex, "DWORD  GuardXFGCheckFunctionPointer",
     "XFG检查函数指针", VirtualAddressDetail},
    {kGuardXFGDispatchFunctionPointer, FieldValue::Hex, "DWORD  GuardXFGDispatchFunctionPointer",
     "XFG分派函数指针", VirtualAddressDetail},
    {kGuardXFGTableDispatchFunctionPointer, FieldValue::Hex,
     "DWORD  GuardXFGTableDispatchFunctionPointer", "XFG表分派函数指针", VirtualAddressDetail},
    {kCastGuardOsDeterminedFailureMode, FieldValue::Hex, "DWORD  CastGuardOsDeterminedFailureMode",
     "CastGuard失败模式", VirtualAddressDetail},
    {kGuardMemcpyFunctionPointer, FieldValue::Hex, "DWORD  GuardMemcpyFunctionPointer",
     "Guard memcpy函数指针", VirtualAddressDetail},
}};
// Ties the end of the last row to the known size of the structure. Adding a field at the tail
// without raising kKnownSize, or the reverse, stops the build. A row left out of the middle is not
// noticed here as long as the array size is changed with it.
static_assert(FieldEnd(kLoadConfigFields.back().field) == kKnownSize);

// PE32+: the same fields and notes, the addresses, counts and heap sizes 8
// bytes wide.
constexpr std::array<FieldDef, 52> kLoadConfig64Fields = {{
    {load_config64::kSize, FieldValue::Hex, "DWORD  Size", "结构的大小，随链接器版本增长"},
    {load_config64::kTimeDateStamp, FieldValue::Hex, "DWORD  TimeDateStamp", "创建时间",
     DecodeValue<FormatTimeStamp>},
    {load_config64::kMajorVersion, FieldValue::Hex, "WORD   MajorVersion", "主版本号"},
    {load_config64::kMinorVersion, FieldValue::Hex, "WORD   MinorVersion", "次版本号"},
    {load_config64::kGlobalFlagsClear, FieldValue::Hex, "DWORD  GlobalFlagsClear",
     "加载时清除的全局标志"},
    {load_config64::kGlobalFlagsSet, FieldValue::Hex, "DWORD  GlobalFlagsSet",
     "加载时设置的全局标志"},
    {load_config64::kCriticalSectionDefaultTimeout, FieldValue::Hex,
     "DWORD  CriticalSectionDefaultTimeout", "临界区的默认超时"},
    {load_config64::kDeCommitFreeBlockThreshold, FieldValue::Hex,
     "ULONGLONG  DeCommitFreeBlockThreshold", "堆：释放块的反提交阈值"},
    {load_config64::kDeCommitTotalFreeThreshold, FieldValue::Hex,
     "ULONGLONG  DeCommitTotalFreeThreshold", "堆：空闲总量的反提交阈值"},
    {load_config64::kLockPrefixTable, FieldValue::Hex, "ULONGLONG  LockPrefixTable",
     "LOCK前缀指令地址表", VirtualAddressDetail},
    {load_config64::kMaximumAllocationSize, FieldValue::Hex, "ULONGLONG  MaximumAllocationSize",
     "堆：最大分配大小"},
    {load_config64::kVirtualMemoryThreshold, FieldValue::Hex, "ULONGLONG  VirtualMemoryThreshold",
     "堆：虚拟内存阈值"},
    {load_config64::kProcessHeapFlags, FieldValue::Hex, "DWORD  ProcessHeapFlags", "进程堆的标志"},
    {load_config64::kProcessAffinityMask, FieldValue::Hex, "ULONGLONG  ProcessAffinityMask",
     "进程的CPU亲和掩码"},
    {load_config64::kCSDVersion, FieldValue::Hex, "WORD   CSDVersion", "服务包版本"},
    {load_config64::kDependentLoadFlags, FieldValue::Hex, "WORD   DependentLoadFlags",
     "依赖DLL的加载标志"},
    {load_config64::kEditList, FieldValue::Hex, "ULONGLONG  EditList", "保留",
     VirtualAddressDetail},
    {load_config64::kSecurityCookie, FieldValue::Hex, "ULONGLONG  SecurityCookie",
     "安全Cookie(/GS)的地址", VirtualAddressDetail},
    {load_config64::kSEHandlerTable, FieldValue::Hex, "ULONGLONG  SEHandlerTable",
     "安全异常处理函数表(SafeSEH)", VirtualAddressDetail},
    {load_config64::kSEHandlerCount, FieldValue::Hex, "ULONGLONG  SEHandlerCount",
     "安全异常处理函数个数"},
    {load_config64::kGuardCFCheckFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardCFCheckFunctionPointer", "Guard CF检查函数指针", VirtualAddressDetail},
    {load_config64::kGuardCFDispatchFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardCFDispatchFunctionPointer", "Guard CF分派函数指针", VirtualAddressDetail},
    {load_config64::kGuardCFFunctionTable, FieldValue::Hex, "ULONGLONG  GuardCFFunctionTable",
     "Guard CF函数表(有效的间接调用目标)", VirtualAddressDetail},
    {load_config64::kGuardCFFunctionCount, FieldValue::Hex, "ULONGLONG  GuardCFFunctionCount",
     "Guard CF函数个数"},
    {load_config64::kGuardFlags, FieldValue::Hex, "DWORD  GuardFlags", "Guard 标志",
     DecodeValue<GuardFlagsDetail>},
    {load_config64::kCodeIntegrityFlags, FieldValue::Hex, "WORD   CodeIntegrity.Flags",
     "代码完整性：标志"},
    {load_config64::kCodeIntegrityCatalog, FieldValue::Hex, "WORD   CodeIntegrity.Catalog",
     "代码完整性：目录"},
    {load_config64::kCodeIntegrityCatalogOffset, FieldValue::Hex,
     "DWORD  CodeIntegrity.CatalogOffset", "代码完整性：目录偏移"},
    {load_config64::kCodeIntegrityReserved, FieldValue::Hex, "DWORD  CodeIntegrity.Reserved",
     "代码完整性：保留"},
    {load_config64::kGuardAddressTakenIatEntryTable, FieldValue::Hex,
     "ULONGLONG  GuardAddressTakenIatEntryTable", "取地址的IAT表项表", VirtualAddressDetail},
    {load_config64::kGuardAddressTakenIatEntryCount, FieldValue::Hex,
     "ULONGLONG  GuardAddressTakenIatEntryCount", "取地址的IAT表项个数"},
    {load_config64::kGuardLongJumpTargetTable, FieldValue::Hex,
     "ULONGLONG  GuardLongJumpTargetTable", "longjmp目标表", VirtualAddressDetail},
    {load_config64::kGuardLongJumpTargetCount, FieldValue::Hex,
     "ULONGLONG  GuardLongJumpTargetCount", "longjmp目标个数"},
    {load_config64::kDynamicValueRelocTable, FieldValue::Hex, "ULONGLONG  DynamicValueRelocTable",
     "动态值重定位表", VirtualAddressDetail},
    {load_config64::kCHPEMetadataPointer, FieldValue::Hex, "ULONGLONG  CHPEMetadataPointer",
     "CHPE元数据指针", VirtualAddressDetail},
    {load_config64::kGuardRFFailureRoutine, FieldValue::Hex, "ULONGLONG  GuardRFFailureRoutine",
     "RFG失败处理函数", VirtualAddressDetail},
    {load_config64::kGuardRFFailureRoutineFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardRFFailureRoutineFunctionPointer", "RFG失败处理函数指针",
     VirtualAddressDetail},
    {load_config64::kDynamicValueRelocTableOffset, FieldValue::Hex,
     "DWORD  DynamicValueRelocTableOffset", "动态值重定位表的偏移"},
    {load_config64::kDynamicValueRelocTableSection, FieldValue::Hex,
     "WORD   DynamicValueRelocTableSection", "动态值重定位表所在节"},
    {load_config64::kReserved2, FieldValue::Hex, "WORD   Reserved2", "保留"},
    {load_config64::kGuardRFVerifyStackPointerFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardRFVerifyStackPointerFunctionPointer", "RFG栈指针校验函数指针",
     VirtualAddressDetail},
    {load_config64::kHotPatchTableOffset, FieldValue::Hex, "DWORD  HotPatchTableOffset",
     "热补丁表的偏移"},
    {load_config64::kReserved3, FieldValue::Hex, "DWORD  Reserved3", "保留"},
    {load_config64::kEnclaveConfigurationPointer, FieldValue::Hex,
     "ULONGLONG  EnclaveConfigurationPointer", "Enclave配置指针", VirtualAddressDetail},
    {load_config64::kVolatileMetadataPointer, FieldValue::Hex, "ULONGLONG  VolatileMetadataPointer",
     "易变元数据指针", VirtualAddressDetail},
    {load_config64::kGuardEHContinuationTable, FieldValue::Hex,
     "ULONGLONG  GuardEHContinuationTable", "EH延续目标表", VirtualAddressDetail},
    {load_config64::kGuardEHContinuationCount, FieldValue::Hex,
     "ULONGLONG  GuardEHContinuationCount", "EH延续目标个数"},
    {load_config64::kGuardXFGCheckFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardXFGCheckFunctionPointer", "XFG检查函数指针", VirtualAddressDetail},
    {load_config64::kGuardXFGDispatchFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardXFGDispatchFunctionPointer", "XFG分派函数指针", VirtualAddressDetail},
    {load_config64::kGuardXFGTableDispatchFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardXFGTableDispatchFunctionPointer", "XFG表分派函数指针", VirtualAddressDetail},
    {load_config64::kCastGuardOsDeterminedFailureMode, FieldValue::Hex,
     "ULONGLONG  CastGuardOsDeterminedFailureMode", "CastGuard失败模式", VirtualAddressDetail},
    {load_config64::kGuardMemcpyFunctionPointer, FieldValue::Hex,
     "ULONGLONG  GuardMemcpyFunctionPointer", "Guard memcpy函数指针", VirtualAddressDetail},
}};
// The same check against the 64-bit layout's own kKnownSize. A field added to the structure needs
// a row in both tables, since each is checked and shown on its own.
static_assert(FieldEnd(kLoadConfig64Fields.back().field) == load_config64::kKnownSize);

// The fields inside the structure's own Size; Size itself always, since it
// says where the structure ends.
std::span<const FieldDef> FieldsInside(std::span<const FieldDef> fields, std::uint32_t dwSize) {
    // The search starts at the second row, which keeps Size whatever its value and requires a
    // table with at least one row. It stops at the first row that ends beyond dwSize and drops
    // everything from there on, so row order decides what is shown. In the 32-bit table a Size of
    // 72 keeps SEHandlerCount, which ends at exactly 72, and stops at GuardCFCheckFunctionPointer,
    // which ends at 76. A field that lies only partly inside is left out whole.
    auto pEnd = std::find_if(fields.begin() + 1, fields.end(), [dwSize](const FieldDef& row) {
        return FieldEnd(row.field) > dwSize;
    });
    // The result is a view into the caller's table, not a copy; it stays valid here because both
    // tables are constants that live as long as the program. When no row ends beyond dwSize, pEnd
    // is the end of the table, so a Size larger than the known structure shows all known fields
    // and nothing more.
    return {fields.begin(), pEnd};
}

// Fills the flags column for entries that carry no flags: all SafeSEH handlers, and Guard CF
// functions whose table has entries without a flag byte.
constexpr const char* kNoFlags = "-";
// These bits belong to the flag byte of a single function entry and are unrelated to the
// directory's GuardFlags named in the table above.
constexpr std::uint32_t kGuardFidSuppressed = 0x01;
constexpr std::uint32_t kGuardExportSuppressed = 0x02;

// Gives the raw byte and then the names of its known bits, so 0x03 reads "0x03  (FID_SUPPRESSED,
// EXPORT_SUPPRESSED)". A bit without a name is visible only in the hex part: 0x04 gives "0x04
// ()".
std::string GuardEntryFlags(std::uint8_t byFlags) {
    std::string strList;
    AppendFlag(strList, byFlags, kGuardFidSuppressed, "FID_SUPPRESSED");
    AppendFlag(strList, byFlags, kGuardExportSuppressed, "EXPORT_SUPPRESSED");
    return FormatNote(FormatHex(byFlags, 1), strList);
}
} // namespace

int CPeListCtrl::ShowLoadConfigDirectory() {
    // IsLoaded is asked before the reader is used to tell the two formats apart. Without a loaded
    // image the choice falls on the 32-bit table. Both tables begin with Size, which FieldsInside
    // relies on.
    const CPeImage& image = GetImage();
    // An unreadable Size shows its row with "-" and nothing behind it.
    const std::span<const FieldDef> fields = image.IsLoaded() && IsPe32Plus(image.Reader())
                                                 ? std::span<const FieldDef>(kLoadConfig64Fields)
                                                 : std::span<const FieldDef>(kLoadConfigFields);
    // A Size that cannot be read becomes 0. Every row after the first ends beyond 0, so only the
    // Size row is left.
    return ShowFieldTable(GetLoadConfigDirectory(image), FieldPlace::Section,
                          FieldsInside(fields, GetLoadConfigSize(image).value_or(0)));
}

// Both cases follow one pattern: the walk fills a vector and a WalkCut, each entry becomes a row,
// and AddWalkCutRow comes last so that its note stands below the entries. The returned number
// counts entries, not rows, and so leaves such a note out. The five columns are the entry's place
// in the file, its address, the function's RVA, the flags, and the section the function lies in.
int CPeListCtrl::ShowLoadConfigTableList(int nSelector) {
    const CPeImage& image = GetImage();
    switch (static_cast<LoadConfigTable>(nSelector)) {
    case LoadConfigTable::SafeSehHandlers: {
        std::vector<std::uint32_t> handlers;
        std::uint32_t dwTable = 0;
        WalkCut cut;
        // Hands back the handlers' values and, through dwTable, where the table begins. The
        // entries' positions are not returned and are worked out in the loop.
        GetSafeSehHandlers(image, handlers, dwTable, &cut);
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            // The entry size is widened to 64 bits before multiplying, which makes the whole sum
            // 64-bit. With a table at 0xFFFFFFFC and 4-byte entries, the second entry gets
            // 0x100000000 instead of wrapping to 0.
            const std::uint64_t qwPos = dwTable + std::uint64_t{kSafeSehEntrySize} * i;
            // The first two columns say where the table entry lies. The section name is looked up
            // from the handler's own RVA, so it tells where the function is and not where the
            // table is.
            AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos),
                    FormatHex(handlers[i], 4), kNoFlags, image.GetSectionNameOfRva(handlers[i])});
        }
        AddWalkCutRow(cut);
        return static_cast<int>(handlers.size());
    }
    case LoadConfigTable::GuardCfFunctions: {
        std::vector<CGuardFunction> functions;
        WalkCut cut;
        // Each CGuardFunction brings its own position, so unlike the SafeSEH case no table start
        // or entry size is needed to place the rows.
        GetGuardCfFunctions(image, functions, &cut);
        // An entry has a flag byte only when it is longer than its RVA: 4-byte entries hold
        // nothing but the RVA, while 5-byte entries add one byte of flags. The size comes from the
        // directory's GuardFlags and holds for the whole table, so it is worked out once before
        // the loop. GuardFlags that cannot be read count as 0.
        const bool bFlags =
            GuardCfEntrySize(GetLoadConfigGuardFlags(image).value_or(0)) > FieldEnd(kGuardEntryRva);
        // byFlags is looked at only when the table has flag bytes. Otherwise the cell shows "-",
        // which keeps "no flags stored" apart from a stored byte of 0, shown as "0x00  ()".
        for (const CGuardFunction& function : functions)
            AddRow({FormatFileAddress(image, function.dwPos), FormatAddress(function.dwPos),
                    FormatHex(function.dwRva, 4),
                    bFlags ? GuardEntryFlags(function.byFlags) : std::string(kNoFlags),
                    image.GetSectionNameOfRva(function.dwRva)});
        AddWalkCutRow(cut);
        return static_cast<int>(functions.size());
    }
    }
    // A selector that names neither table ends here, with no rows added.
    return 0;
}
