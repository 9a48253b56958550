#pragma once
// Every list the viewer can show for a loaded image: one view per tree node
// that has one, and every detail list its context menus offer. The dump tool
// prints them all; the hostile-input tests and the fuzz targets render them all.

#include "views/PeTreeContent.h"

#include <vector>

class CPeListCtrl;

struct CListRequest {
    bool bDetail = false;
    NodeKind nKind = NodeKind::Group;
    int nIndex = 0;
    int nSelector = 0; // 0 for a view
};

// Depth-first over the tree: every node's view, then every node's detail
// lists, each kind's selectors in the order its registry entry gives them.
std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree);
std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree);

// Fills the list as a click on the node, or the menu command, would: the
// result of ShowView or ShowDetailList.
int ShowListRequest(CPeListCtrl& list, const CListRequest& request);
