/*
 * Shows one request in the given control and returns its identifying numbers with a pointer to
 * that control, copying no rows.
 */
#include "DumpList.h"

#include "views/PeListCtrl.h"

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request) {
    CDumpedList dumped;
    dumped.bDetail = request.bDetail;
    dumped.nKind = KindNumber(request.nKind);
    dumped.nIndex = request.nIndex;
    dumped.nSelector = request.bDetail ? request.nSelector : 0;
    dumped.nResult = ShowListRequest(list, request);
    dumped.pList = &list;
    return dumped;
}
