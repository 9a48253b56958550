/*
 * Fills the detail list for a selected tree node. ShowDetailList empties the list, sets the
 * columns for the node kind and then hands over to the method that adds the rows. The columns must
 * be in place before the rows, because AddWalkCutRow sizes its row by the column count. The two
 * switches over NodeKind have to cover the same kinds.
 */
#include "views/PeListCtrl.h"

#include "cmn/oxl_Log.h"

#include <string>
#include <utility>
#include <vector>

namespace {
// The log names this module and the places that report a wrong kind.
constexpr const char* kLogSource = "PeListCtrl";
// Fixed numbers passed to the log, one for each switch. They do not follow the code when it moves.
constexpr int kLogLineShowDetailList = 1197;
constexpr int kLogLineSetDetailColumns = 1222;
constexpr const char* kWrongKindMessage = "错误的标志！ nVar : %d";

// Each item is a title and a width, closed by a semicolon. The order must match the order of the
// texts that the row builders pass to AddRow.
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
} // namespace

// Returns what the chosen method reports, or 0 for a kind without a detail list. nSelector matters
// only to the import, delay-load and load configuration lists. An unsupported kind is logged
// twice, once by SetDetailColumns and once here.
int CPeListCtrl::ShowDetailList(int nKind, int nIndex, int nSelector) {
    ResetList();
    SetDetailColumns(nKind);
    switch (static_cast<NodeKind>(nKind)) {
    case NodeKind::ImportDescriptor:
        return ShowThunkList(nIndex, nSelector);
    case NodeKind::ExportDirectory:
        return ShowExportFunctionList();
    case NodeKind::RelocationBlock:
        return ShowRelocationEntryList(nIndex);
    case NodeKind::DelayImportDescriptor:
        return ShowDelayThunkList(nIndex, nSelector);
    case NodeKind::TlsDirectory:
        return ShowTlsCallbackList();
    case NodeKind::LoadConfigDirectory:
        return ShowLoadConfigTableList(nSelector);
    case NodeKind::ResourceData:
        return ShowResourceContentList(nIndex);
    case NodeKind::ComDescriptor:
        return ShowMetadataRootList();
    default:
        break;
    }
    LogError(kLogSource, kLogLineShowDetailList, kWrongKindMessage, nKind);
    return 0;
}

void CPeListCtrl::AddWalkCutRow(const WalkCut& cut) {
    // Nothing is added when the walk was not cut. Without columns the vector below would be empty,
    // and back() on it is undefined.
    if (!cut || ColumnCount() == 0)
        return;
    // One text per column, all empty but the last: in a five-column list the message stands in the
    // fifth.
    std::vector<std::string> vecTexts(static_cast<std::size_t>(ColumnCount()));
    vecTexts.back() = WalkCutText(*cut);
    AddRow(std::move(vecTexts));
}

// A new kind needs a case here as well as in ShowDetailList, or its rows would have no columns of
// their own.
void CPeListCtrl::SetDetailColumns(int nKind) {
    const char* pszSpec = nullptr;
    switch (static_cast<NodeKind>(nKind)) {
    case NodeKind::ImportDescriptor:
    case NodeKind::DelayImportDescriptor:
        pszSpec = kThunkListColumns;
        break;
    case NodeKind::TlsDirectory:
        pszSpec = kTlsCallbackListColumns;
        break;
    case NodeKind::LoadConfigDirectory:
        pszSpec = kLoadConfigTableColumns;
        break;
    case NodeKind::ExportDirectory:
        pszSpec = kExportFunctionListColumns;
        break;
    case NodeKind::RelocationBlock:
        pszSpec = kRelocationEntryListColumns;
        break;
    case NodeKind::ResourceData:
    case NodeKind::ComDescriptor:
        pszSpec = kContentListColumns;
        break;
    default:
        LogError(kLogSource, kLogLineSetDetailColumns, kWrongKindMessage, nKind);
        // Leaves before SetColumnSpec, which would otherwise be given the null pointer.
        return;
    }
    SetColumnSpec(pszSpec);
    // Exactly these two: setting the style replaces any other extended style.
    m_dwExStyle = kListExStyleGridLines | kListExStyleFullRowSelect;
}
