/*
 * Lists what can be shown for a tree and carries out single requests. The three collectors walk
 * the tree the same way and differ in what they take from each node: its view, its kind's detail
 * selectors, or its menu items. A request holds only kind, index and selector, so it can be run
 * later against a list control or any row sink.
 */
#include "views/ListRequests.h"

#include "views/NodeKindRegistry.h"
#include "views/PeListCtrl.h"

#include <functional>

namespace {
// The tree is seven levels deep at most (resources: group, root, type, name,
// language), so recursion is safe here.
void VisitDepthFirst(const PeTreeNode& node, const std::function<void(const PeTreeNode&)>& visit) {
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren) {
        // A parent comes before its children. The node passed in is not visited itself, so the
        // tree's root yields no request.
        visit(*pChild);
        VisitDepthFirst(*pChild, visit);
    }
}

} // namespace

std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        const CNodeKindEntry* pEntry = FindNodeKind(node.nKind);
        // Kinds without a registry entry or without a view function add nothing.
        if (pEntry != nullptr && pEntry->m_pfnView != nullptr)
            vecRequests.push_back({false, node.nKind, node.nViewIndex, 0});
    });
    return vecRequests;
}

std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        const CNodeKindEntry* pEntry = FindNodeKind(node.nKind);
        if (pEntry == nullptr)
            return;
        for (int nSelector : pEntry->m_detailSelectors)
            vecRequests.push_back({true, node.nKind, node.nViewIndex, nSelector});
    });
    return vecRequests;
}

int ShowListRequest(CPeListCtrl& list, const CListRequest& request) {
    return request.bDetail ? list.ShowDetailList(request.nKind, request.nIndex, request.nSelector)
                           : list.ShowView(request.nKind, request.nIndex);
}

std::string ListRequestColumnSpec(const CListRequest& request) {
    if (!request.bDetail)
        return FieldColumnSpec(request.nKind);
    // A kind without a detail list may give null, from which a std::string must not be built.
    const char* pszSpec = DetailColumnSpec(request.nKind);
    return pszSpec != nullptr ? pszSpec : "";
}

int FillListRequest(const CPeDocument& document, const CListRequest& request, CViewRows& out) {
    return request.bDetail
               ? FillDetailList(document, request.nKind, request.nIndex, request.nSelector, out)
               : FillView(document, request.nKind, request.nIndex, out);
}

std::vector<CMenuRequest> MenuRequests(const CPeTreeContent& tree) {
    std::vector<CMenuRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        const TreeMenu* pMenu = FindTreeMenu(node.nKind);
        if (pMenu == nullptr)
            return;
        for (const TreeMenuItem& item : pMenu->m_items) {
            // The request holds pointers to the node and the menu item, so the tree must outlive
            // the returned vector.
            CMenuRequest menuRequest{&node, &item, {}};
            if (item.m_eAction == TreeMenuAction::DetailList)
                menuRequest.request = {true, node.nKind, node.nViewIndex, item.m_nSelector};
            vecRequests.push_back(menuRequest);
        }
    });
    return vecRequests;
}
