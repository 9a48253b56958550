#include "views/NodeKindRegistry.h"

#include "views/DetailSelector.h"
#include "views/Views.h"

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

constexpr std::array<CNodeKindEntry, 22> kEntries = {{
    {NodeKind::Group, "grouping node (no list)", nullptr, 0},
    {NodeKind::DosHeader, "DOS header",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowDosHeader(d, o); }, 130},
    {NodeKind::NtHeaders, "NT headers",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowNtHeaders(d, o); }, 230},
    {NodeKind::FileHeader, "file header",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowFileHeader(d, o); }, 200},
    {NodeKind::OptionalHeader, "optional header",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowOptionalHeader(d, o); }, 230},
    {NodeKind::DataDirectories, "data directories",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowDataDirectory(d, o); }, 150},
    {NodeKind::SectionHeader, "section header",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowSectionHeader(d, o, n); }, 200},
    {NodeKind::ImportDescriptor, "imported DLL",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowImportDescriptor(d, o, n); }, 170,
     kThunkListColumns,
     [](const CPeDocument& d, int n, int s, CViewRows& o) { return ShowThunkList(d, o, n, s); },
     kThunkSelectors},
    {NodeKind::ExportDirectory, "export directory",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowExportDirectory(d, o); }, 200,
     kExportFunctionListColumns,
     [](const CPeDocument& d, int, int, CViewRows& o) { return ShowExportFunctionList(d, o); },
     kOnlyList},
    {NodeKind::RelocationBlock, "base relocation block",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowRelocationBlock(d, o, n); }, 170,
     kRelocationEntryListColumns,
     [](const CPeDocument& d, int n, int, CViewRows& o) {
         return ShowRelocationEntryList(d, o, n);
     },
     kOnlyList},
    {NodeKind::DelayImportDescriptor, "delay-loaded DLL",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowDelayImportDescriptor(d, o, n); },
     260, kThunkListColumns,
     [](const CPeDocument& d, int n, int s, CViewRows& o) {
         return ShowDelayThunkList(d, o, n, s);
     },
     kThunkSelectors},
    {NodeKind::BoundImportDirectory, "bound imports",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowBoundImportDirectory(d, o); }, 230},
    {NodeKind::TlsDirectory, "TLS directory",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowTlsDirectory(d, o); }, 230,
     kTlsCallbackListColumns,
     [](const CPeDocument& d, int, int, CViewRows& o) { return ShowTlsCallbackList(d, o); },
     kOnlyList},
    {NodeKind::DebugDirectory, "debug entry",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowDebugDirectory(d, o, n); }, 200},
    {NodeKind::LoadConfigDirectory, "load configuration",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowLoadConfigDirectory(d, o); }, 290,
     kLoadConfigTableColumns,
     [](const CPeDocument& d, int, int s, CViewRows& o) {
         return ShowLoadConfigTableList(d, o, s);
     },
     kLoadConfigSelectors},
    {NodeKind::RichHeader, "Rich header",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowRichHeader(d, o); }, 200},
    {NodeKind::ResourceDirectory, "resource directory",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowResourceDirectory(d, o, n); }, 230},
    {NodeKind::ResourceData, "resource (language)",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowResourceData(d, o, n); }, 200,
     kContentListColumns,
     [](const CPeDocument& d, int n, int, CViewRows& o) {
         return ShowResourceContentList(d, o, n);
     },
     kOnlyList},
    {NodeKind::Certificate, "certificate record",
     [](const CPeDocument& d, int n, CViewRows& o) { return ShowCertificate(d, o, n); }, 200},
    {NodeKind::ComDescriptor, ".NET header",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowComDescriptor(d, o); }, 290,
     kContentListColumns,
     [](const CPeDocument& d, int, int, CViewRows& o) { return ShowMetadataRootList(d, o); },
     kOnlyList},
    {NodeKind::ExceptionTable, "exception table (PE32+ only)",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowExceptionTable(d, o); }, 200},
    {NodeKind::FileInformation, "file information",
     [](const CPeDocument& d, int, CViewRows& o) { return ShowFileInformation(d, o); }, 230},
}};

// The table lists each kind once, by ascending number (the help lists them
// so), the grouping node first.
constexpr bool IsInKindOrder() {
    for (std::size_t i = 1; i < kEntries.size(); ++i)
        if (KindNumber(kEntries[i - 1].m_eKind) >= KindNumber(kEntries[i].m_eKind))
            return false;
    return kEntries[0].m_eKind == NodeKind::Group;
}
static_assert(IsInKindOrder());
} // namespace

const CNodeKindEntry* FindNodeKind(NodeKind eKind) {
    for (const CNodeKindEntry& entry : kEntries)
        if (entry.m_eKind == eKind)
            return &entry;
    return nullptr;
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
