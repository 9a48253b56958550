#pragma once
// One list as the field list holds it after a Show... call, copied out for
// printing.

#include "views/ListRequests.h"
#include "views/PeTreeContent.h"

#include <string>
#include <vector>

class CPeListCtrl;

struct CDumpedList {
    bool bDetail = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0; // 0 for a view
    int nResult = 0;   // what ShowView or ShowDetailList returned
    std::vector<std::string> vecColumns;
    std::vector<std::vector<std::string>> vecRows;
};

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request);
