#pragma once
// One list as the field list holds it after a Show... call, for printing.

#include "views/ListRequests.h"
#include "views/PeTreeContent.h"

class CPeListCtrl;
class CSortListCtrl;

struct CDumpedList {
    bool bDetail = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0; // 0 for a view
    int nResult = 0;   // what ShowView or ShowDetailList returned
    // Its columns and rows, read in place: valid until the list is filled again.
    const CSortListCtrl* pList = nullptr;
};

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request);
