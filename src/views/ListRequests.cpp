#include "views/ListRequests.h"

#include "views/DetailSelector.h"
#include "views/PeListCtrl.h"

#include <functional>

namespace {
// The tree is seven levels deep at most (resources: group, root, type, name,
// language), so recursion is safe here.
void VisitDepthFirst(const PeTreeNode& node, const std::function<void(const PeTreeNode&)>& visit) {
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren) {
        visit(*pChild);
        VisitDepthFirst(*pChild, visit);
    }
}

bool HasView(NodeKind nKind) {
    return (nKind >= NodeKind::DosHeader && nKind <= NodeKind::RichHeader) ||
           (nKind >= NodeKind::ResourceDirectory && nKind <= NodeKind::ExceptionTable) ||
           nKind == NodeKind::FileInformation;
}
} // namespace

std::vector<CListRequest> ViewRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        if (HasView(node.nKind))
            vecRequests.push_back({false, static_cast<int>(node.nKind), node.nViewIndex, 0});
    });
    return vecRequests;
}

std::vector<CListRequest> DetailRequests(const CPeTreeContent& tree) {
    std::vector<CListRequest> vecRequests;
    VisitDepthFirst(*tree.Root(), [&](const PeTreeNode& node) {
        int nKind = static_cast<int>(node.nKind);
        switch (node.nKind) {
        case NodeKind::ImportDescriptor:
        case NodeKind::DelayImportDescriptor:
            vecRequests.push_back(
                {true, nKind, node.nViewIndex, static_cast<int>(ThunkSelector::FirstThunk)});
            vecRequests.push_back({true, nKind, node.nViewIndex,
                                   static_cast<int>(ThunkSelector::OriginalFirstThunk)});
            break;
        case NodeKind::ExportDirectory:
        case NodeKind::RelocationBlock:
        case NodeKind::TlsDirectory:
        case NodeKind::ResourceData:
        case NodeKind::ComDescriptor:
            vecRequests.push_back({true, nKind, node.nViewIndex, kNoDetailSelector});
            break;
        case NodeKind::LoadConfigDirectory:
            vecRequests.push_back(
                {true, nKind, node.nViewIndex, static_cast<int>(LoadConfigTable::SafeSehHandlers)});
            vecRequests.push_back({true, nKind, node.nViewIndex,
                                   static_cast<int>(LoadConfigTable::GuardCfFunctions)});
            break;
        default:
            break;
        }
    });
    return vecRequests;
}

int ShowListRequest(CPeListCtrl& list, const CListRequest& request) {
    return request.bDetail ? list.ShowDetailList(request.nKind, request.nIndex, request.nSelector)
                           : list.ShowView(request.nKind, request.nIndex);
}
