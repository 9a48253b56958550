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
constexpr int kLogLineShowDetailList = 1197;
constexpr int kLogLineSetDetailColumns = 1222;
constexpr const char* kWrongKindMessage = "错误的标志！ nVar : %d";

// Null for a kind without a detail list.
const CNodeKindEntry* DetailEntry(NodeKind nKind) {
    const CNodeKindEntry* pEntry = FindNodeKind(nKind);
    return pEntry != nullptr && pEntry->m_pfnDetail != nullptr ? pEntry : nullptr;
}
} // namespace

int CPeListCtrl::ShowDetailList(NodeKind nKind, int nIndex, int nSelector) {
    ResetList();
    SetDetailColumns(nKind);
    if (const CNodeKindEntry* pEntry = DetailEntry(nKind)) {
        CListViewRows rows(*this);
        return pEntry->m_pfnDetail(Document(), nIndex, nSelector, rows);
    }
    LogError(kLogSource, kLogLineShowDetailList, kWrongKindMessage, KindNumber(nKind));
    return 0;
}

void CPeListCtrl::SetDetailColumns(NodeKind nKind) {
    const CNodeKindEntry* pEntry = DetailEntry(nKind);
    if (pEntry == nullptr) {
        LogError(kLogSource, kLogLineSetDetailColumns, kWrongKindMessage, KindNumber(nKind));
        return;
    }
    SetColumnSpec(pEntry->m_pszDetailColumns);
    // Exactly these two: setting the style replaces any other extended style.
    m_dwExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
}
