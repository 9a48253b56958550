#include "views/PlainRowWriter.h"

#include <algorithm>
#include <span>

CRowMark CRowMark::Of(std::string_view text) {
    CRowMark mark;
    mark.cbBytes = std::min(text.size(), sizeof mark.dwBytes);
    std::memcpy(&mark.dwBytes, text.data(), mark.cbBytes);
    return mark;
}

CPlainRowWriter::CPlainRowWriter(CViewRows& out, int nCells, std::size_t cbRowMax)
    : m_out(out), m_nCells(nCells), m_cbRowMax(cbRowMax) {
    const CViewRows::CPlainRowSpace space = m_out.BeginPlainRows(m_nCells, m_cbRowMax);
    m_bDirect = space.pBytes != nullptr && space.cbBytes >= m_cbRowMax;
    if (m_bDirect) {
        m_p = space.pBytes;
        m_pLimit = space.pBytes + space.cbBytes;
        m_open = CRowMark::Of(space.strOpen);
        m_gap = CRowMark::Of(space.strGap);
        m_end = CRowMark::Of(space.strEnd);
    } else {
        UseOwnRow();
    }
}

void CPlainRowWriter::UseOwnRow() {
    m_bDirect = false;
    // Zeros between the cells: a plain cell holds none.
    m_open = CRowMark::Of("");
    m_gap = m_end = CRowMark::Of(std::string_view("", 1));
    m_vecOwnRow.resize(m_cbRowMax);
    m_vecCells.reserve(static_cast<std::size_t>(m_nCells));
}

void CPlainRowWriter::Flush() {
    if (m_bDirect && m_nPending > 0) {
        m_out.CommitPlainRows(m_p, m_nPending);
        m_nPending = 0;
        // What was left of the space is no longer the writer's.
        m_pLimit = m_p;
    }
}

char* CPlainRowWriter::NextSpace() {
    if (m_bDirect) {
        Flush();
        const CViewRows::CPlainRowSpace space = m_out.BeginPlainRows(m_nCells, m_cbRowMax);
        if (space.pBytes != nullptr && space.cbBytes >= m_cbRowMax) {
            m_p = space.pBytes;
            m_pLimit = space.pBytes + space.cbBytes;
            return m_open.PutAt(m_p);
        }
        UseOwnRow();
    }
    return m_vecOwnRow.data();
}

void CPlainRowWriter::AddOwnRow(const char* pEnd) {
    m_vecCells.clear();
    const char* pCell = m_vecOwnRow.data();
    while (pCell < pEnd) {
        const std::string_view cell(pCell);
        m_vecCells.push_back(cell);
        pCell += cell.size() + 1;
    }
    m_out.AddRow(std::span<const std::string_view>(m_vecCells));
}
