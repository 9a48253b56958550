#include "image/DirectoryLayout.h"
#include "image/LoadConfigWalk.h"
#include "image/VirtualAddress.h"
#include "views/DetailSelector.h"
#include "views/DirectoryFieldTable.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {
using namespace pe::load_config;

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

std::string GuardFlagsDetail(std::uint32_t dwFlags) {
    std::string strList = FormatFlagList(dwFlags, kGuardFlagNames);
    if (!strList.empty())
        strList += ", ";
    return strList + "表项大小 : " + std::to_string(GuardCfEntrySize(dwFlags));
}

constexpr FieldAddress kVa = FieldAddress::VirtualAddress;
// In the order of the structure; each linker version appended fields.
constexpr std::array<DirectoryFieldDef, 52> kLoadConfigFields = {{
    {{kSize, FieldValue::Hex, 4, "DWORD  Size", "结构的大小，随链接器版本增长"}},
    {{4, FieldValue::Hex, 4, "DWORD  TimeDateStamp", "创建时间", TimeStampDetail}},
    {{8, FieldValue::Hex, 2, "WORD   MajorVersion", "主版本号"}},
    {{10, FieldValue::Hex, 2, "WORD   MinorVersion", "次版本号"}},
    {{12, FieldValue::Hex, 4, "DWORD  GlobalFlagsClear", "加载时清除的全局标志"}},
    {{16, FieldValue::Hex, 4, "DWORD  GlobalFlagsSet", "加载时设置的全局标志"}},
    {{20, FieldValue::Hex, 4, "DWORD  CriticalSectionDefaultTimeout", "临界区的默认超时"}},
    {{24, FieldValue::Hex, 4, "DWORD  DeCommitFreeBlockThreshold", "堆：释放块的反提交阈值"}},
    {{28, FieldValue::Hex, 4, "DWORD  DeCommitTotalFreeThreshold", "堆：空闲总量的反提交阈值"}},
    {{32, FieldValue::Hex, 4, "DWORD  LockPrefixTable", "LOCK前缀指令地址表"}, kVa},
    {{36, FieldValue::Hex, 4, "DWORD  MaximumAllocationSize", "堆：最大分配大小"}},
    {{40, FieldValue::Hex, 4, "DWORD  VirtualMemoryThreshold", "堆：虚拟内存阈值"}},
    {{44, FieldValue::Hex, 4, "DWORD  ProcessHeapFlags", "进程堆的标志"}},
    {{48, FieldValue::Hex, 4, "DWORD  ProcessAffinityMask", "进程的CPU亲和掩码"}},
    {{52, FieldValue::Hex, 2, "WORD   CSDVersion", "服务包版本"}},
    {{54, FieldValue::Hex, 2, "WORD   DependentLoadFlags", "依赖DLL的加载标志"}},
    {{56, FieldValue::Hex, 4, "DWORD  EditList", "保留"}, kVa},
    {{kSecurityCookie, FieldValue::Hex, 4, "DWORD  SecurityCookie", "安全Cookie(/GS)的地址"}, kVa},
    {{kSEHandlerTable, FieldValue::Hex, 4, "DWORD  SEHandlerTable", "安全异常处理函数表(SafeSEH)"},
     kVa},
    {{kSEHandlerCount, FieldValue::Hex, 4, "DWORD  SEHandlerCount", "安全异常处理函数个数"}},
    {{72, FieldValue::Hex, 4, "DWORD  GuardCFCheckFunctionPointer", "Guard CF检查函数指针"}, kVa},
    {{76, FieldValue::Hex, 4, "DWORD  GuardCFDispatchFunctionPointer", "Guard CF分派函数指针"},
     kVa},
    {{kGuardCFFunctionTable, FieldValue::Hex, 4, "DWORD  GuardCFFunctionTable",
      "Guard CF函数表(有效的间接调用目标)"},
     kVa},
    {{kGuardCFFunctionCount, FieldValue::Hex, 4, "DWORD  GuardCFFunctionCount",
      "Guard CF函数个数"}},
    {{kGuardFlags, FieldValue::Hex, 4, "DWORD  GuardFlags", "Guard 标志", GuardFlagsDetail}},
    {{92, FieldValue::Hex, 2, "WORD   CodeIntegrity.Flags", "代码完整性：标志"}},
    {{94, FieldValue::Hex, 2, "WORD   CodeIntegrity.Catalog", "代码完整性：目录"}},
    {{96, FieldValue::Hex, 4, "DWORD  CodeIntegrity.CatalogOffset", "代码完整性：目录偏移"}},
    {{100, FieldValue::Hex, 4, "DWORD  CodeIntegrity.Reserved", "代码完整性：保留"}},
    {{104, FieldValue::Hex, 4, "DWORD  GuardAddressTakenIatEntryTable", "取地址的IAT表项表"}, kVa},
    {{108, FieldValue::Hex, 4, "DWORD  GuardAddressTakenIatEntryCount", "取地址的IAT表项个数"}},
    {{112, FieldValue::Hex, 4, "DWORD  GuardLongJumpTargetTable", "longjmp目标表"}, kVa},
    {{116, FieldValue::Hex, 4, "DWORD  GuardLongJumpTargetCount", "longjmp目标个数"}},
    {{120, FieldValue::Hex, 4, "DWORD  DynamicValueRelocTable", "动态值重定位表"}, kVa},
    {{124, FieldValue::Hex, 4, "DWORD  CHPEMetadataPointer", "CHPE元数据指针"}, kVa},
    {{128, FieldValue::Hex, 4, "DWORD  GuardRFFailureRoutine", "RFG失败处理函数"}, kVa},
    {{132, FieldValue::Hex, 4, "DWORD  GuardRFFailureRoutineFunctionPointer",
      "RFG失败处理函数指针"},
     kVa},
    {{136, FieldValue::Hex, 4, "DWORD  DynamicValueRelocTableOffset", "动态值重定位表的偏移"}},
    {{140, FieldValue::Hex, 2, "WORD   DynamicValueRelocTableSection", "动态值重定位表所在节"}},
    {{142, FieldValue::Hex, 2, "WORD   Reserved2", "保留"}},
    {{144, FieldValue::Hex, 4, "DWORD  GuardRFVerifyStackPointerFunctionPointer",
      "RFG栈指针校验函数指针"},
     kVa},
    {{148, FieldValue::Hex, 4, "DWORD  HotPatchTableOffset", "热补丁表的偏移"}},
    {{152, FieldValue::Hex, 4, "DWORD  Reserved3", "保留"}},
    {{156, FieldValue::Hex, 4, "DWORD  EnclaveConfigurationPointer", "Enclave配置指针"}, kVa},
    {{160, FieldValue::Hex, 4, "DWORD  VolatileMetadataPointer", "易变元数据指针"}, kVa},
    {{164, FieldValue::Hex, 4, "DWORD  GuardEHContinuationTable", "EH延续目标表"}, kVa},
    {{168, FieldValue::Hex, 4, "DWORD  GuardEHContinuationCount", "EH延续目标个数"}},
    {{172, FieldValue::Hex, 4, "DWORD  GuardXFGCheckFunctionPointer", "XFG检查函数指针"}, kVa},
    {{176, FieldValue::Hex, 4, "DWORD  GuardXFGDispatchFunctionPointer", "XFG分派函数指针"}, kVa},
    {{180, FieldValue::Hex, 4, "DWORD  GuardXFGTableDispatchFunctionPointer", "XFG表分派函数指针"},
     kVa},
    {{184, FieldValue::Hex, 4, "DWORD  CastGuardOsDeterminedFailureMode", "CastGuard失败模式"},
     kVa},
    {{188, FieldValue::Hex, 4, "DWORD  GuardMemcpyFunctionPointer", "Guard memcpy函数指针"}, kVa},
}};
static_assert(kLoadConfigFields.back().def.dwOffset + 4 == kKnownSize);

// The fields inside the structure's own Size; Size itself always, since it
// says where the structure ends.
std::span<const DirectoryFieldDef> FieldsInside(std::uint32_t dwSize) {
    auto pEnd =
        std::find_if(kLoadConfigFields.begin() + 1, kLoadConfigFields.end(),
                     [dwSize](const DirectoryFieldDef& field) {
                         return std::uint64_t{field.def.dwOffset} + field.def.nSize > dwSize;
                     });
    return {kLoadConfigFields.begin(), pEnd};
}

constexpr const char* kNoFlags = "-";
constexpr std::uint32_t kGuardFidSuppressed = 0x01;
constexpr std::uint32_t kGuardExportSuppressed = 0x02;

std::string GuardEntryFlags(std::uint8_t byFlags) {
    std::string strList;
    AppendFlag(strList, byFlags, kGuardFidSuppressed, "FID_SUPPRESSED");
    AppendFlag(strList, byFlags, kGuardExportSuppressed, "EXPORT_SUPPRESSED");
    return FormatNote(FormatHex(byFlags, 1), strList);
}
} // namespace

int CPeListCtrl::ShowLoadConfigDirectory() {
    const CPeImage& image = GetImage();
    ImagePos directory = GetLoadConfigDirectory(image);
    auto size = GetLoadConfigSize(image);
    if (!directory)
        return 0;
    // An unreadable Size shows its row with "-" and nothing behind it.
    return AddFieldRows(*this,
                        BuildDirectoryRows(image, *directory, FieldsInside(size.value_or(0))));
}

int CPeListCtrl::ShowLoadConfigTableList(int nSelector) {
    const CPeImage& image = GetImage();
    switch (static_cast<LoadConfigTable>(nSelector)) {
    case LoadConfigTable::SafeSehHandlers: {
        std::vector<std::uint32_t> handlers;
        std::uint32_t dwTable = 0;
        GetSafeSehHandlers(image, handlers, dwTable);
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            const std::uint64_t qwPos = dwTable + 4 * std::uint64_t{i};
            AddRow({FormatFileAddress(image, qwPos), FormatAddress(qwPos),
                    FormatHex(handlers[i], 4), kNoFlags, image.GetSectionNameOfRva(handlers[i])});
        }
        return static_cast<int>(handlers.size());
    }
    case LoadConfigTable::GuardCfFunctions: {
        std::vector<CGuardFunction> functions;
        GetGuardCfFunctions(image, functions);
        const bool bFlags =
            GuardCfEntrySize(GetLoadConfigField(image, kGuardFlags, 4).value_or(0)) > 4;
        for (const CGuardFunction& function : functions)
            AddRow({FormatFileAddress(image, function.dwPos), FormatAddress(function.dwPos),
                    FormatHex(function.dwRva, 4),
                    bFlags ? GuardEntryFlags(function.byFlags) : std::string(kNoFlags),
                    image.GetSectionNameOfRva(function.dwRva)});
        return static_cast<int>(functions.size());
    }
    }
    return 0;
}
