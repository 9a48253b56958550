#include "DumpList.h"

#include "views/PeListCtrl.h"

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request) {
    CDumpedList dumped;
    dumped.bDetail = request.bDetail;
    dumped.nKind = request.nKind;
    dumped.nIndex = request.nIndex;
    dumped.nSelector = request.bDetail ? request.nSelector : 0;
    dumped.nResult = ShowListRequest(list, request);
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
