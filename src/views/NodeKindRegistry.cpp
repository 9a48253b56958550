#include "views/NodeKindRegistry.h"

#include "views/DetailSelector.h"
#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr const char* kThunkListColumns =
    "Thunk地址(文件), 110; Thunk地址(内存), 110; Thunk值, 90; 线索, 80; 函数名, 300;";
constexpr const char* kExportFunctionListColumns =
    "函数地址(文件), 110; 函数地址(内存), 110; 序号(+Base), 100; 名字序号, 90; 函数名, 300;";
constexpr const char* kRelocationEntryListColumns =
    "序号, 60; 类型, 120; 项值, 70; 重定位地址(内存), 130; 重定位地址(文件), 130; "
    "重定位地址处的值, 120;";
constexpr const char* kTlsCallbackListColumns =
    "回调地址(文件), 110; 回调地址(内存), 110; 回调函数(VA), 100; 回调函数(RVA), 100; 所在节, 100;";
constexpr const char* kLoadConfigTableColumns =
    "表项地址(文件), 110; 表项地址(内存), 110; 函数(RVA), 90; 标志, 200; 所在节, 100;";
// A resource's content and the metadata root: rows of what they hold, with
// the field list's two addresses.
constexpr const char* kContentListColumns =
    "地址(文件), 90; 地址(内存), 90; 项, 200; 值, 300; 备注, 300;";

// The thunk lists show the import address table first, then the name table.
constexpr std::array<int, 2> kThunkSelectors = {
    static_cast<int>(ThunkSelector::FirstThunk),
    static_cast<int>(ThunkSelector::OriginalFirstThunk)};
constexpr std::array<int, 2> kLoadConfigSelectors = {
    static_cast<int>(LoadConfigTable::SafeSehHandlers),
    static_cast<int>(LoadConfigTable::GuardCfFunctions)};
constexpr std::array<int, 1> kOnlyList = {kNoDetailSelector};

constexpr std::array<CNodeKindEntry, 20> kEntries = {{
    {NodeKind::Group, "grouping node (no list)", nullptr, 0},
    {NodeKind::DosHeader, "DOS header", [](CPeListCtrl& l, int) { return l.ShowDosHeader(); }, 130},
    {NodeKind::NtHeaders, "NT headers", [](CPeListCtrl& l, int) { return l.ShowNtHeaders(); }, 230},
    {NodeKind::FileHeader, "file header", [](CPeListCtrl& l, int) { return l.ShowFileHeader(); },
     200},
    {NodeKind::OptionalHeader, "optional header",
     [](CPeListCtrl& l, int) { return l.ShowOptionalHeader(); }, 230},
    {NodeKind::DataDirectories, "data directories",
     [](CPeListCtrl& l, int) { return l.ShowDataDirectory(); }, 150},
    {NodeKind::SectionHeader, "section header",
     [](CPeListCtrl& l, int n) { return l.ShowSectionHeader(n); }, 200},
    {NodeKind::ImportDescriptor, "imported DLL",
     [](CPeListCtrl& l, int n) { return l.ShowImportDescriptor(n); }, 170, kThunkListColumns,
     [](CPeListCtrl& l, int n, int s) { return l.ShowThunkList(n, s); }, kThunkSelectors},
    {NodeKind::ExportDirectory, "export directory",
     [](CPeListCtrl& l, int) { return l.ShowExportDirectory(); }, 200, kExportFunctionListColumns,
     [](CPeListCtrl& l, int, int) { return l.ShowExportFunctionList(); }, kOnlyList},
    {NodeKind::RelocationBlock, "base relocation block",
     [](CPeListCtrl& l, int n) { return l.ShowRelocationBlock(n); }, 170,
     kRelocationEntryListColumns,
     [](CPeListCtrl& l, int n, int) { return l.ShowRelocationEntryList(n); }, kOnlyList},
    {NodeKind::DelayImportDescriptor, "delay-loaded DLL",
     [](CPeListCtrl& l, int n) { return l.ShowDelayImportDescriptor(n); }, 260, kThunkListColumns,
     [](CPeListCtrl& l, int n, int s) { return l.ShowDelayThunkList(n, s); }, kThunkSelectors},
    {NodeKind::BoundImportDirectory, "bound imports",
     [](CPeListCtrl& l, int) { return l.ShowBoundImportDirectory(); }, 230},
    {NodeKind::TlsDirectory, "TLS directory",
     [](CPeListCtrl& l, int) { return l.ShowTlsDirectory(); }, 230, kTlsCallbackListColumns,
     [](CPeListCtrl& l, int, int) { return l.ShowTlsCallbackList(); }, kOnlyList},
    {NodeKind::DebugDirectory, "debug entry",
     [](CPeListCtrl& l, int n) { return l.ShowDebugDirectory(n); }, 200},
    {NodeKind::LoadConfigDirectory, "load configuration",
     [](CPeListCtrl& l, int) { return l.ShowLoadConfigDirectory(); }, 290, kLoadConfigTableColumns,
     [](CPeListCtrl& l, int, int s) { return l.ShowLoadConfigTableList(s); }, kLoadConfigSelectors},
    {NodeKind::RichHeader, "Rich header", [](CPeListCtrl& l, int) { return l.ShowRichHeader(); },
     200},
    {NodeKind::ResourceDirectory, "resource directory",
     [](CPeListCtrl& l, int n) { return l.ShowResourceDirectory(n); }, 230},
    {NodeKind::ResourceData, "resource (language)",
     [](CPeListCtrl& l, int n) { return l.ShowResourceData(n); }, 200, kContentListColumns,
     [](CPeListCtrl& l, int n, int) { return l.ShowResourceContentList(n); }, kOnlyList},
    {NodeKind::Certificate, "certificate record",
     [](CPeListCtrl& l, int n) { return l.ShowCertificate(n); }, 200},
    {NodeKind::ComDescriptor, ".NET header",
     [](CPeListCtrl& l, int) { return l.ShowComDescriptor(); }, 290, kContentListColumns,
     [](CPeListCtrl& l, int, int) { return l.ShowMetadataRootList(); }, kOnlyList},
}};

// Lookups index the table by kind: it must list every kind once, in order.
constexpr bool IsInKindOrder() {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (KindNumber(kEntries[i].m_eKind) != static_cast<int>(i))
            return false;
    return true;
}
static_assert(IsInKindOrder());
} // namespace

const CNodeKindEntry* FindNodeKind(NodeKind eKind) {
    // Compared unsigned, so negative kinds are none as well.
    const auto uKind = static_cast<unsigned>(KindNumber(eKind));
    return uKind < kEntries.size() ? &kEntries[uKind] : nullptr;
}

std::span<const CNodeKindEntry> NodeKindEntries() {
    return kEntries;
}

NodeKind LastViewKind() {
    NodeKind eLast = NodeKind::Group;
    for (const CNodeKindEntry& entry : kEntries)
        if (entry.m_pfnView != nullptr)
            eLast = entry.m_eKind;
    return eLast;
}
