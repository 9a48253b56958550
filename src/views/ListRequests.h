#pragma once
// Every list the viewer can show for a loaded image: one view per tree node
// that has one, and every detail list its context menus offer. The dump tool
// prints them all; the hostile-input tests and the fuzz targets render them all.

#include "views/PeTreeContent.h"

#include <vector>

class CPeListCtrl;

struct CListRequest {
    bool bDetail = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0; // 0 for a view
};

// Depth-first over the tree: every node's view for kinds 1 to 21, then every
// detail list (selectors 1 and 2 per imported and per delay-loaded DLL, the
// export directory, every relocation block, the TLS callbacks, selectors 1
// and 2 of the load configuration, every resource's content, the metadata root).
std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree);
std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree);

// Fills the list as a click on the node, or the menu command, would: the
// result of ShowView or ShowDetailList.
int ShowListRequest(CPeListCtrl& list, const CListRequest& request);
