#include "RenderAll.h"

#include "listctrl/ListCopy.h"
#include "listctrl/ListFind.h"
#include "views/ListRequests.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <vector>

namespace {
// One past the last kind, NodeKind::FileInformation.
constexpr int kKindsEnd = static_cast<int>(NodeKind::FileInformation) + 1;

// Texts the views write often ("0x", the unreadable cell, a section name's
// stand-in) and one that needs whole-word and case handling.
constexpr std::array<const char*, 4> kFindPatterns = {"0x", "-", "UnKnown", "dword"};

void FindThrough(const CSortListCtrl& list, const char* pszPattern, bool bDown, bool bOptions) {
    CListFindState state;
    state.OnFindRequest(pszPattern, bDown, bOptions, bOptions);
    state.m_nCurItem = bDown ? 0 : list.RowCount() - 1;
    // Each match moves the start one row on, so a pass ends within the rows;
    // the bound only guards against a find that stops moving.
    for (int nStep = 0; nStep <= list.RowCount(); ++nStep)
        if (!FindNext(state, list.Rows(), list.ColumnCount()))
            break;
}

// Requests no node makes: indexes before the first and past the last node of
// each kind, kinds without a view, selectors no menu passes.
std::vector<CListRequest> ProbeRequests(const CPeTreeContent& tree) {
    std::array<int, kKindsEnd + 1> counts{};
    for (const CListRequest& request : ViewRequests(tree))
        ++counts.at(static_cast<std::size_t>(request.nKind));
    std::vector<CListRequest> vecProbes;
    for (int nKind = -1; nKind <= kKindsEnd; ++nKind)
        vecProbes.push_back({false, nKind, -1, 0});
    // Resource nodes of both kinds share one numbering: the walk's.
    const int nResourceNodes = counts[static_cast<std::size_t>(NodeKind::ResourceDirectory)] +
                               counts[static_cast<std::size_t>(NodeKind::ResourceData)];
    for (NodeKind eKind :
         {NodeKind::SectionHeader, NodeKind::ImportDescriptor, NodeKind::RelocationBlock,
          NodeKind::DelayImportDescriptor, NodeKind::DebugDirectory, NodeKind::ResourceDirectory,
          NodeKind::ResourceData, NodeKind::Certificate}) {
        const int nKind = static_cast<int>(eKind);
        const int nPastLast =
            eKind == NodeKind::ResourceDirectory || eKind == NodeKind::ResourceData
                ? nResourceNodes
                : counts[static_cast<std::size_t>(nKind)];
        for (int nIndex : {nPastLast, INT_MAX}) {
            vecProbes.push_back({false, nKind, nIndex, 0});
            vecProbes.push_back({true, nKind, nIndex, 1});
        }
        vecProbes.push_back({true, nKind, -1, 0});
    }
    for (NodeKind eKind :
         {NodeKind::ImportDescriptor, NodeKind::DelayImportDescriptor,
          NodeKind::LoadConfigDirectory, NodeKind::ResourceData, NodeKind::ComDescriptor})
        for (int nSelector : {-1, 0, 3})
            vecProbes.push_back({true, static_cast<int>(eKind), 0, nSelector});
    for (int nKind : {-1, 0, 1, 6, 11, kKindsEnd})
        vecProbes.push_back({true, nKind, 0, 0});
    return vecProbes;
}
std::uint64_t TreeTextBytes(const PeTreeNode& node) {
    std::uint64_t cb = node.strText.size();
    for (const auto& pChild : node.vecChildren)
        cb += TreeTextBytes(*pChild);
    return cb;
}

std::uint64_t CellBytes(const CSortListCtrl& list) {
    std::uint64_t cb = 0;
    for (const RowRecord& row : list.Rows())
        for (std::string_view text : row.Texts())
            cb += text.size();
    return cb;
}
} // namespace

void ExerciseListLogic(CSortListCtrl& list, int nTurn) {
    const auto uTurn = static_cast<unsigned>(nTurn);
    if (list.ColumnCount() > 0) {
        const int nColumn = static_cast<int>(uTurn % static_cast<unsigned>(list.ColumnCount()));
        list.OnColumnClick(nColumn);
        if ((uTurn & 1) != 0)
            list.OnColumnClick(nColumn);
    }
    const char* pszPattern = kFindPatterns[uTurn % kFindPatterns.size()];
    const bool bOptions = ((uTurn / kFindPatterns.size()) & 1) != 0;
    FindThrough(list, pszPattern, true, bOptions);
    FindThrough(list, pszPattern, false, !bOptions);
    std::vector<int> vecAll(static_cast<std::size_t>(list.RowCount()));
    std::iota(vecAll.begin(), vecAll.end(), 0);
    CopyRowsText(list.Rows(), list.ColumnCount(), vecAll);
    CopyCellText(list.Rows(), list.RowCount() - 1, list.ColumnCount() - 1);
}

CRenderSummary RenderAll(const std::uint8_t* pData, std::size_t cbData, ListLogicRuns eRuns) {
    CRenderSummary summary;
    CPeListCtrl list;
    summary.m_nLoad = list.GetImage().LoadFileBytes(pData, cbData);
    CPeTreeContent tree;
    // A refused file leaves an empty image: its tree and lists must be empty too.
    BuildTree(tree, list.GetImage());
    summary.m_nTreeNodes = tree.NodeCount();
    std::vector<CListRequest> vecRequests = ViewRequests(tree);
    const std::vector<CListRequest> vecDetails = DetailRequests(tree);
    vecRequests.insert(vecRequests.end(), vecDetails.begin(), vecDetails.end());
    // Any choice that varies with the input will do.
    const std::size_t nChosen =
        vecRequests.empty() ? 0
                            : (cbData + (cbData > 0 ? pData[cbData - 1] : 0)) % vecRequests.size();
    summary.m_qwTextBytes = TreeTextBytes(*tree.Root());
    for (const CListRequest& request : vecRequests) {
        ShowListRequest(list, request);
        summary.m_qwTextBytes += CellBytes(list);
        summary.m_qwRows += static_cast<std::uint64_t>(list.RowCount());
        summary.m_nMostRows = std::max(summary.m_nMostRows, list.RowCount());
        if (eRuns == ListLogicRuns::EveryList ||
            static_cast<std::size_t>(summary.m_nLists) == nChosen)
            ExerciseListLogic(list, summary.m_nLists);
        ++summary.m_nLists;
    }
    for (const CListRequest& request : ProbeRequests(tree))
        ShowListRequest(list, request);
    return summary;
}
