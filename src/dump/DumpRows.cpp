#include "DumpRows.h"

#include "DumpJson.h"
#include "DumpText.h"

#include "listctrl/CellCap.h"
#include "listctrl/ColumnSpec.h"

#include <algorithm>

void CDumpRows::Begin(std::string_view strSpec) {
    m_rows.Clear();
    m_nRows = 0;
    m_bKindKnown = false;
    // Every relocation block's list has the same spec: parsed once.
    if (m_bParsed && strSpec == m_strSpec)
        return;
    m_bParsed = true;
    m_strSpec = strSpec;
    m_vecTitles.clear();
    for (ListColumn& column : ParseColumnSpec(strSpec))
        m_vecTitles.push_back(std::move(column.m_strTitle));
    const std::vector<std::string_view> vecTitles(m_vecTitles.begin(), m_vecTitles.end());
    COutBuffer columns;
    if (m_eFormat == DumpFormat::Text)
        WriteTextLine(columns, vecTitles);
    else
        AppendJsonStrings(columns, vecTitles);
    m_strColumns = columns.Held();
}

void CDumpRows::Begin(const CListRequest& request) {
    if (m_bKindKnown && request.bDetail == m_bKindDetail && request.nKind == m_nKind) {
        m_rows.Clear();
        m_nRows = 0;
        return;
    }
    Begin(ListRequestColumnSpec(request));
    // A kind without columns may say so in the log each time it is asked.
    m_bKindKnown = !m_vecTitles.empty();
    m_bKindDetail = request.bDetail;
    m_nKind = request.nKind;
}

int CDumpRows::AddRow(std::span<const std::string_view> texts) {
    const std::size_t nColumns = m_vecTitles.size();
    if (nColumns == 0)
        return -1;
    // The writers take texts that point somewhere, as the list's store
    // hands them: an empty view may point nowhere.
    static constexpr std::string_view kEmpty = "";
    std::span<const std::string_view> cells = texts;
    if (texts.size() != nColumns ||
        std::any_of(texts.begin(), texts.end(), [](std::string_view text) {
            return text.size() > kMaxCellBytes || text.data() == nullptr;
        })) {
        m_vecCells.assign(nColumns, kEmpty);
        m_vecOwned.resize(nColumns);
        for (std::size_t i = 0; i < nColumns && i < texts.size(); ++i)
            if (texts[i].data() != nullptr)
                m_vecCells[i] = CapCellText(texts[i], m_vecOwned[i]);
        cells = m_vecCells;
    }
    if (m_eFormat == DumpFormat::Text) {
        WriteTextLine(m_rows, cells);
    } else {
        // A comma before every row, the first one's dropped by Write.
        m_rows.Put(',');
        AppendJsonStrings(m_rows, cells);
    }
    return m_nRows++;
}

CViewRows::CPlainRowSpace CDumpRows::BeginPlainRows(int nCells, std::size_t cbMin) {
    if (nCells != ColumnCount())
        return {};
    // Rows by the hundred between two calls; the held rows grow to take them.
    constexpr std::size_t kPlainRowBytes = 64 << 10;
    const std::size_t cb = std::max(cbMin, kPlainRowBytes);
    if (m_eFormat == DumpFormat::Text)
        return {m_rows.Reserve(cb), cb, "", "\t", "\n"};
    // Plain cells need no escape; each row comes after a comma, as in AddRow.
    return {m_rows.Reserve(cb), cb, ",[\"", "\",\"", "\"]"};
}

void CDumpRows::CommitPlainRows(const char* pEnd, std::size_t nRows) {
    m_rows.Commit(pEnd);
    m_nRows += static_cast<int>(nRows);
}

void CDumpRows::Write(COutBuffer& out, const CDumpedList& list) const {
    if (m_eFormat == DumpFormat::Text) {
        WriteListCaption(out, list);
        out.Append(m_strColumns);
        out.Append(m_rows.Held());
        return;
    }
    WriteListJsonHead(out, list);
    out.Append(",\"columns\":");
    out.Append(m_strColumns);
    out.Append(",\"rows\":[");
    out.Append(m_rows.Held().substr(m_nRows > 0 ? 1 : 0));
    out.Append("]}");
}

CDumpedList FillDumpRows(const CPeDocument& document, const CListRequest& request,
                         CDumpRows& rows) {
    CDumpedList dumped;
    dumped.bDetail = request.bDetail;
    dumped.nKind = KindNumber(request.nKind);
    dumped.nIndex = request.nIndex;
    dumped.nSelector = request.bDetail ? request.nSelector : 0;
    rows.Begin(request);
    dumped.nResult = FillListRequest(document, request, rows);
    return dumped;
}
