/*
 * Looks up the function that a node's kind registers for its detail list and lets it fill the
 * control. ShowDetailList first resets the list, then sets the kind's columns, then wraps the
 * control in a CListViewRows and passes that to FillDetailList. The column lookup and the fill
 * both go through DetailEntry, so they refuse the same kinds.
 */
#include "views/PeListCtrl.h"

#include "cmn/oxl_Log.h"
#include "views/ListViewRows.h"
#include "views/NodeKindRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace {
// The log names this module and the places that report a wrong kind.
constexpr const char* kLogSource = "PeListCtrl";
// Passed to LogError as the place of the report; the two values tell a failed fill from a failed
// column lookup.
constexpr int kLogLineShowDetailList = 1197;
constexpr int kLogLineSetDetailColumns = 1222;
constexpr const char* kWrongKindMessage = "错误的标志！ nVar : %d";

// Null for a kind without a detail list.
const CNodeKindEntry* DetailEntry(NodeKind nKind) {
    const CNodeKindEntry* pEntry = FindNodeKind(nKind);
    return pEntry != nullptr && pEntry->m_pfnDetail != nullptr ? pEntry : nullptr;
}
} // namespace

const char* DetailColumnSpec(NodeKind nKind) {
    const CNodeKindEntry* pEntry = DetailEntry(nKind);
    if (pEntry == nullptr) {
        LogError(kLogSource, kLogLineSetDetailColumns, kWrongKindMessage, KindNumber(nKind));
        return nullptr;
    }
    return pEntry->m_pszDetailColumns;
}

int FillDetailList(const CPeDocument& document, NodeKind nKind, int nIndex, int nSelector,
                   CViewRows& out) {
    if (const CNodeKindEntry* pEntry = DetailEntry(nKind))
        return pEntry->m_pfnDetail(document, nIndex, nSelector, out);
    LogError(kLogSource, kLogLineShowDetailList, kWrongKindMessage, KindNumber(nKind));
    return 0;
}

int CPeListCtrl::ShowDetailList(NodeKind nKind, int nIndex, int nSelector) {
    ResetList();
    // A kind without a detail list is reported twice per call, with 1222 from here and then 1197
    // from the fill, and the result is 0.
    SetDetailColumns(nKind);
    CListViewRows rows(*this);
    return FillDetailList(Document(), nKind, nIndex, nSelector, rows);
}

void CPeListCtrl::SetDetailColumns(NodeKind nKind) {
    const char* pszSpec = DetailColumnSpec(nKind);
    if (pszSpec == nullptr)
        return;
    SetColumnSpec(pszSpec);
    // Exactly these two: setting the style replaces any other extended style.
    m_dwExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
}
