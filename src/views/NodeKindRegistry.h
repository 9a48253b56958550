#pragma once
// One entry per node kind: its view with the definition column's width, its
// detail lists with their columns and selectors, and the text the dump tool's
// help gives it; its context menu is in views/TreeMenuTable.def. ShowView,
// ShowDetailList, the list requests and the dump tool's help read these
// entries alone. A new kind is its value in views/NodeKind.h, one entry here,
// its view in views/Views.h, a menu block if it has detail lists, and the
// tree node that carries it.

#include "views/NodeKind.h"

#include <span>

class CPeDocument;
class CViewRows;

// A view: the rows of one node's structure; returns their number.
using NodeViewFunction = int (*)(const CPeDocument& document, int nIndex, CViewRows& out);
// A detail list of a node, chosen by the selector; returns its result.
using NodeDetailFunction = int (*)(const CPeDocument& document, int nIndex, int nSelector,
                                   CViewRows& out);

struct CNodeKindEntry {
    NodeKind m_eKind;
    const char* m_pszHelpName;                // as lumvex-dump --help lists it
    NodeViewFunction m_pfnView;               // null: no view (the grouping node)
    int m_nDefinitionWidth;                   // of the field list's definition column
    const char* m_pszDetailColumns = nullptr; // null: no detail list
    NodeDetailFunction m_pfnDetail = nullptr;
    // Every detail list of a node, in the order the dump tool prints them.
    std::span<const int> m_detailSelectors = {};
};

// Null for a value that is no kind.
const CNodeKindEntry* FindNodeKind(NodeKind eKind);
// Every kind, by ascending number, the grouping node first.
std::span<const CNodeKindEntry> NodeKindEntries();
// The highest kind with a view.
NodeKind LastViewKind();
