#pragma once
// Every list the viewer can show for a loaded image: one view per tree node
// that has one, and every detail list its context menus offer. The dump tool
// prints them all; the hostile-input tests and the fuzz targets render them all.

#include "views/PeTreeContent.h"
#include "views/TreeMenus.h"

#include <string>
#include <vector>

class CPeDocument;
class CPeListCtrl;
class CViewRows;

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
// The same list for any place that takes rows: the column spec ShowListRequest
// sets (empty for a kind without that list), then the rows and the result.
// Both log what ShowListRequest logs, in its order.
std::string ListRequestColumnSpec(const CListRequest& request);
int FillListRequest(const CPeDocument& document, const CListRequest& request, CViewRows& out);

// One command of a node's context menu: the node, the item, and for an item
// that shows a detail list the request that fills it as the command does.
struct CMenuRequest {
    const PeTreeNode* pNode = nullptr;
    const TreeMenuItem* pItem = nullptr;
    CListRequest request; // bDetail false for an item that shows no list
};

// Depth-first over the tree: every item of every node's context menu, in
// menu order. A window test sends each command and compares what the window
// shows with ShowListRequest of its request.
std::vector<CMenuRequest> MenuRequests(const CPeTreeContent& tree);
