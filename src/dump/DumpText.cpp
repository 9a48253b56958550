#include "DumpText.h"

#include "ByteScan.h"

#include "listctrl/SortListCtrl.h"

#include <cstring>
#include <vector>

namespace {
bool NeedsEscape(char ch) {
    return ch == '\t' || ch == '\n' || ch == '\r' || ch == '\\';
}

const char* EscapeOf(char ch) {
    switch (ch) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        return "\\\\";
    }
}

// Cells that lie back to back with one byte between them, as the list's cell
// store keeps a row (that byte is each text's zero), are one piece of memory:
// the line is that piece with a tab in each gap. Returns false, writing
// nothing, for cells that do not lie so or that may need an escape.
bool WriteBackToBack(COutBuffer& out, std::span<const std::string_view> cells) {
    // An empty view may point nowhere: no piece of memory to look at.
    if (cells.empty() || cells.front().data() == nullptr)
        return false;
    const char* pFirst = cells.front().data();
    const char* pNext = pFirst;
    for (std::string_view cell : cells) {
        if (cell.data() != pNext)
            return false;
        pNext = cell.data() + cell.size() + 1;
    }
    // The cells and the gaps between them; the line feed takes the last gap's place.
    const auto cbText = static_cast<std::size_t>(pNext - 1 - pFirst);
    char* p = out.Reserve(cbText + 1);
    if (p == nullptr || MayNeedTextEscape(std::string_view(pFirst, cbText)))
        return false;
    std::memcpy(p, pFirst, cbText);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        p[cells[i].data() + cells[i].size() - pFirst] = '\t';
    p[cbText] = '\n';
    out.Commit(p + cbText + 1);
    return true;
}

} // namespace

void WriteTextLine(COutBuffer& out, std::span<const std::string_view> cells) {
    if (WriteBackToBack(out, cells))
        return;
    // The line copied whole into the buffer; only if a cell may hold a byte
    // to escape is it written again, escaped.
    std::size_t cbLine = cells.size() + 1;
    for (std::string_view cell : cells)
        cbLine += cell.size();
    if (char* p = out.Reserve(cbLine)) {
        bool bEscape = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                *p++ = '\t';
            bEscape = CopyMayNeedTextEscape(p, cells[i]) || bEscape;
            p += cells[i].size();
        }
        *p++ = '\n';
        if (!bEscape) {
            out.Commit(p);
            return;
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out.Put('\t');
        AppendEscapedText(out, cells[i]);
    }
    out.Put('\n');
}

std::string EscapeText(std::string_view strText) {
    std::string strEscaped;
    strEscaped.reserve(strText.size());
    for (char ch : strText) {
        if (NeedsEscape(ch))
            strEscaped += EscapeOf(ch);
        else
            strEscaped += ch;
    }
    return strEscaped;
}

void AppendEscapedText(COutBuffer& out, std::string_view strText) {
    if (!MayNeedTextEscape(strText)) {
        out.Append(strText);
        return;
    }
    // Runs without an escape go on whole.
    std::size_t nRun = 0;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        if (!NeedsEscape(strText[i]))
            continue;
        out.Append(strText.substr(nRun, i - nRun));
        out.Append(EscapeOf(strText[i]));
        nRun = i + 1;
    }
    out.Append(strText.substr(nRun));
}

void WriteTreeText(COutBuffer& out, const CPeTreeContent& tree) {
    // Iterative, with the depth beside each node, so no tree can exhaust the stack.
    std::vector<std::pair<const PeTreeNode*, int>> vecPending;
    const PeTreeNode* pRoot = tree.Root();
    for (int i = pRoot->ChildCount() - 1; i >= 0; --i)
        vecPending.emplace_back(pRoot->ChildAt(i), 0);
    while (!vecPending.empty()) {
        auto [pNode, nDepth] = vecPending.back();
        vecPending.pop_back();
        for (int i = 0; i < nDepth; ++i)
            out.Append("  ");
        AppendEscapedText(out, pNode->strText);
        out.Append("  (kind ");
        out.AppendDecimal(KindNumber(pNode->nKind));
        out.Append(", index ");
        out.AppendDecimal(pNode->nViewIndex);
        out.Append(")\n");
        for (int i = pNode->ChildCount() - 1; i >= 0; --i)
            vecPending.emplace_back(pNode->ChildAt(i), nDepth + 1);
    }
}

void WriteListText(COutBuffer& out, const CDumpedList& list) {
    const CSortListCtrl& rows = *list.pList;
    std::vector<std::string_view> vecTitles;
    for (int nColumn = 0; nColumn < rows.ColumnCount(); ++nColumn)
        vecTitles.emplace_back(rows.ColumnTitle(nColumn));
    WriteTextLine(out, vecTitles);
    for (const RowRecord& row : rows.Rows())
        WriteTextLine(out, row.Texts());
}

void WriteListCaption(COutBuffer& out, const CDumpedList& list) {
    out.Append(list.bDetail ? "## detail " : "## view ");
    out.AppendDecimal(list.nKind);
    out.Put(':');
    out.AppendDecimal(list.nIndex);
    if (list.bDetail) {
        out.Put(':');
        out.AppendDecimal(list.nSelector);
    }
    out.Append(" result ");
    out.AppendDecimal(list.nResult);
    out.Put('\n');
}
