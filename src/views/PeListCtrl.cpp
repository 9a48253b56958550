#include "views/PeListCtrl.h"

#include "cmn/oxl_Log.h"
#include "views/ListViewRows.h"
#include "views/NodeKindRegistry.h"

#include <cstdio>

namespace {
// The log names this module and the places that report a wrong kind.
constexpr const char* kLogSource = "PeListCtrl";
// Fixed numbers passed to LogError in place of __LINE__, so log entries stay the same when code in
// this file moves.
constexpr int kLogLineInitColumns = 279;
constexpr int kLogLineShowView = 166;
constexpr const char* kWrongKindMessage = "错误的标志！ nVar : %d";

constexpr int kAddressColumnWidth = 90;
constexpr int kValueColumnWidth = 90;
constexpr int kNoteColumnWidth = 400;

// Null for a kind without a view, the grouping node included.
const CNodeKindEntry* ViewEntry(NodeKind nVar) {
    const CNodeKindEntry* pEntry = FindNodeKind(nVar);
    return pEntry != nullptr && pEntry->m_pfnView != nullptr ? pEntry : nullptr;
}
} // namespace

std::string FieldColumnSpec(NodeKind nVar) {
    const CNodeKindEntry* pEntry = ViewEntry(nVar);
    if (pEntry == nullptr) {
        LogError(kLogSource, kLogLineInitColumns, kWrongKindMessage, KindNumber(nVar));
        return {};
    }
    char szSpec[128];
    std::snprintf(szSpec, sizeof szSpec,
                  "地址(文件), %d; 地址(内存), %d; 字段定义, %d; 值, %d; 备注, %d",
                  kAddressColumnWidth, kAddressColumnWidth, pEntry->m_nDefinitionWidth,
                  kValueColumnWidth, kNoteColumnWidth);
    return szSpec;
}

int FillView(const CPeDocument& document, NodeKind nVar, int nIndex, CViewRows& out) {
    if (const CNodeKindEntry* pEntry = ViewEntry(nVar))
        return pEntry->m_pfnView(document, nIndex, out);
    LogError(kLogSource, kLogLineShowView, kWrongKindMessage, KindNumber(nVar));
    return 0;
}

int CPeListCtrl::ShowView(NodeKind nVar, int nIndex) {
    ResetList();
    InitFieldColumns(nVar);
    CListViewRows rows(*this);
    return FillView(m_document, nVar, nIndex, rows);
}

void CPeListCtrl::InitFieldColumns(NodeKind nVar) {
    const std::string strSpec = FieldColumnSpec(nVar);
    if (strSpec.empty())
        return;
    SetColumnSpec(strSpec);
    // Exactly these two: setting the style replaces any other extended style.
    m_dwExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
}

void CPeListCtrl::AddFieldRow(const FieldRow& row) {
    // The cells must stay in the order of the columns in InitFieldColumns.
    AddRow({row.strFileAddr, row.strMemAddr, row.strDefinition, row.strValue, row.strNote});
}
