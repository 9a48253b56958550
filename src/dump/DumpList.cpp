#include "DumpList.h"

#include "views/PeListCtrl.h"

#include <functional>

namespace {
void VisitDepthFirst(const PeTreeNode& node, const std::function<void(const PeTreeNode&)>& visit) {
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren) {
        visit(*pChild);
        VisitDepthFirst(*pChild, visit);
    }
}

bool HasView(NodeKind nKind) {
    return nKind >= NodeKind::DosHeader && nKind <= NodeKind::RelocationBlock;
}
} // namespace

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request) {
    CDumpedList dumped;
    dumped.bDetail = request.bDetail;
    dumped.nKind = request.nKind;
    dumped.nIndex = request.nIndex;
    dumped.nSelector = request.bDetail ? request.nSelector : 0;
    dumped.nResult = request.bDetail
                         ? list.ShowDetailList(request.nKind, request.nIndex, request.nSelector)
                         : list.ShowView(request.nKind, request.nIndex);
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        dumped.vecColumns.push_back(list.ColumnTitle(nColumn));
    dumped.vecRows.reserve(static_cast<std::size_t>(list.RowCount()));
    for (int nRow = 0; nRow < list.RowCount(); ++nRow) {
        std::vector<std::string> vecCells;
        vecCells.reserve(dumped.vecColumns.size());
        for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
            vecCells.push_back(list.CellText(nRow, nColumn));
        dumped.vecRows.push_back(std::move(vecCells));
    }
    return dumped;
}

std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        if (HasView(node.nKind))
            vecRequests.push_back({false, static_cast<int>(node.nKind), node.nIndex, 0});
    });
    return vecRequests;
}

std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        int nKind = static_cast<int>(node.nKind);
        switch (node.nKind) {
        case NodeKind::ImportDescriptor:
            vecRequests.push_back({true, nKind, node.nIndex, 1});
            vecRequests.push_back({true, nKind, node.nIndex, 2});
            break;
        case NodeKind::ExportDirectory:
        case NodeKind::RelocationBlock:
            vecRequests.push_back({true, nKind, node.nIndex, 0});
            break;
        default:
            break;
        }
    });
    return vecRequests;
}
