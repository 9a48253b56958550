#include "DumpText.h"

#include <vector>

namespace {
void WriteCells(std::ostream& out, const std::vector<std::string>& vecCells) {
    for (std::size_t i = 0; i < vecCells.size(); ++i) {
        if (i > 0)
            out << '\t';
        out << EscapeText(vecCells[i]);
    }
    out << '\n';
}
} // namespace

std::string EscapeText(std::string_view strText) {
    std::string strEscaped;
    strEscaped.reserve(strText.size());
    for (char ch : strText) {
        switch (ch) {
        case '\t':
            strEscaped += "\\t";
            break;
        case '\n':
            strEscaped += "\\n";
            break;
        case '\r':
            strEscaped += "\\r";
            break;
        case '\\':
            strEscaped += "\\\\";
            break;
        default:
            strEscaped += ch;
        }
    }
    return strEscaped;
}

void WriteTreeText(std::ostream& out, const CPeTreeContent& tree) {
    // Iterative, with the depth beside each node, so no tree can exhaust the stack.
    std::vector<std::pair<const PeTreeNode*, int>> vecPending;
    const PeTreeNode* pRoot = tree.Root();
    for (int i = pRoot->ChildCount() - 1; i >= 0; --i)
        vecPending.emplace_back(pRoot->ChildAt(i), 0);
    while (!vecPending.empty()) {
        auto [pNode, nDepth] = vecPending.back();
        vecPending.pop_back();
        out << std::string(static_cast<std::size_t>(nDepth) * 2, ' ') << EscapeText(pNode->strText)
            << "  (kind " << static_cast<int>(pNode->nKind) << ", index " << pNode->nViewIndex
            << ")\n";
        for (int i = pNode->ChildCount() - 1; i >= 0; --i)
            vecPending.emplace_back(pNode->ChildAt(i), nDepth + 1);
    }
}

void WriteListText(std::ostream& out, const CDumpedList& list) {
    WriteCells(out, list.vecColumns);
    for (const std::vector<std::string>& vecRow : list.vecRows)
        WriteCells(out, vecRow);
}

void WriteListCaption(std::ostream& out, const CDumpedList& list) {
    out << (list.bDetail ? "## detail " : "## view ") << list.nKind << ':' << list.nIndex;
    if (list.bDetail)
        out << ':' << list.nSelector;
    out << " result " << list.nResult << '\n';
}
