#pragma once
// One list as the field list holds it after a Show... call, copied out for
// printing, and the order in which --all asks for them.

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

struct CListRequest {
    bool bDetail = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0;
};

CDumpedList DumpList(CPeListCtrl& list, const CListRequest& request);

// Depth-first over the tree: every node's view for kinds 1 to 9, then every
// detail list (selectors 1 and 2 per imported DLL, the export directory,
// every relocation block).
std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree);
std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree);
