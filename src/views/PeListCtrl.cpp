#include "views/PeListCtrl.h"

#include "cmn/oxl_Log.h"

#include <array>
#include <cstdio>

namespace {
// The log names this module and the places that report a wrong kind.
constexpr const char* kLogSource = "PeListCtrl";
constexpr int kLogLineInitColumns = 279;
constexpr int kLogLineShowView = 166;
constexpr const char* kWrongKindMessage = "错误的标志！ nVar : %d";

constexpr int kAddressColumnWidth = 90;
constexpr int kValueColumnWidth = 90;
constexpr int kNoteColumnWidth = 400;
// Width of the definition column for kinds 1 to 20.
constexpr std::array<int, 20> kDefinitionColumnWidths = {130, 230, 200, 230, 150, 200, 170,
                                                         200, 170, 260, 230, 230, 200, 290,
                                                         200, 230, 200, 200, 290, 200};

constexpr int kFileInformationDefinitionWidth = 230;

// Kinds are compared unsigned, so negative ones are invalid as well. 0 for
// a kind without a view.
int DefinitionColumnWidth(int nVar) {
    if (nVar == static_cast<int>(NodeKind::FileInformation))
        return kFileInformationDefinitionWidth;
    unsigned uKind = static_cast<unsigned>(nVar);
    if (uKind >= 1 && uKind <= kDefinitionColumnWidths.size())
        return kDefinitionColumnWidths[uKind - 1];
    return 0;
}
} // namespace

CPeListCtrl::~CPeListCtrl() {
    m_peImage.Release();
}

int CPeListCtrl::ShowView(int nVar, int nIndex) {
    ResetList();
    InitFieldColumns(nVar);
    switch (static_cast<NodeKind>(nVar)) {
    case NodeKind::DosHeader:
        return ShowDosHeader();
    case NodeKind::NtHeaders:
        return ShowNtHeaders();
    case NodeKind::FileHeader:
        return ShowFileHeader();
    case NodeKind::OptionalHeader:
        return ShowOptionalHeader();
    case NodeKind::DataDirectories:
        return ShowDataDirectory();
    case NodeKind::SectionHeader:
        return ShowSectionHeader(nIndex);
    case NodeKind::ImportDescriptor:
        return ShowImportDescriptor(nIndex);
    case NodeKind::ExportDirectory:
        return ShowExportDirectory();
    case NodeKind::RelocationBlock:
        return ShowRelocationBlock(nIndex);
    case NodeKind::DelayImportDescriptor:
        return ShowDelayImportDescriptor(nIndex);
    case NodeKind::BoundImportDirectory:
        return ShowBoundImportDirectory();
    case NodeKind::TlsDirectory:
        return ShowTlsDirectory();
    case NodeKind::DebugDirectory:
        return ShowDebugDirectory(nIndex);
    case NodeKind::LoadConfigDirectory:
        return ShowLoadConfigDirectory();
    case NodeKind::RichHeader:
        return ShowRichHeader();
    case NodeKind::ResourceDirectory:
        return ShowResourceDirectory(nIndex);
    case NodeKind::ResourceData:
        return ShowResourceData(nIndex);
    case NodeKind::Certificate:
        return ShowCertificate(nIndex);
    case NodeKind::ComDescriptor:
        return ShowComDescriptor();
    case NodeKind::ExceptionTable:
        return ShowExceptionTable();
    case NodeKind::FileInformation:
        return ShowFileInformation();
    case NodeKind::Group:
        break;
    }
    LogError(kLogSource, kLogLineShowView, kWrongKindMessage, nVar);
    return 0;
}

void CPeListCtrl::InitFieldColumns(int nVar) {
    const int nDefinitionWidth = DefinitionColumnWidth(nVar);
    if (nDefinitionWidth == 0) {
        LogError(kLogSource, kLogLineInitColumns, kWrongKindMessage, nVar);
        return;
    }
    char szSpec[128];
    std::snprintf(szSpec, sizeof szSpec,
                  "地址(文件), %d; 地址(内存), %d; 字段定义, %d; 值, %d; 备注, %d",
                  kAddressColumnWidth, kAddressColumnWidth, nDefinitionWidth, kValueColumnWidth,
                  kNoteColumnWidth);
    SetColumnSpec(szSpec);
    // Exactly these two: setting the style replaces any other extended style.
    m_dwExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
}

void CPeListCtrl::AddFieldRow(const FieldRow& row) {
    AddRow({row.strFileAddr, row.strMemAddr, row.strDefinition, row.strValue, row.strNote});
}

int CPeListCtrl::ShowFieldTable(std::optional<std::uint64_t> record, FieldPlace ePlace,
                                std::span<const FieldDef> fields) {
    if (!record)
        return 0;
    const std::vector<FieldRow> rows = BuildFieldRows(GetImage(), *record, ePlace, fields);
    for (const FieldRow& row : rows)
        AddFieldRow(row);
    return static_cast<int>(rows.size());
}
