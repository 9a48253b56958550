#include "views/PlainRowWriter.h"

#include <span>

CPlainRowWriter::CPlainRowWriter(CViewRows& out, int nCells, std::size_t cbRowMax)
    : m_out(out), m_nCells(nCells), m_cbRowMax(cbRowMax) {
    const CViewRows::CPlainRowSpace space = m_out.BeginPlainRows(m_nCells, m_cbRowMax);
    m_bDirect = space.pBytes != nullptr;
    if (m_bDirect) {
        m_p = space.pBytes;
        m_pLimit = space.pBytes + space.cbBytes;
        m_chGap = space.chGap;
        m_chEnd = space.chEnd;
    } else {
        UseOwnRow();
    }
}

void CPlainRowWriter::UseOwnRow() {
    m_bDirect = false;
    m_chGap = m_chEnd = '\0';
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
            return m_p;
        }
        UseOwnRow();
    }
    return m_vecOwnRow.data();
}

void CPlainRowWriter::AddOwnRow(const char* pEnd) {
    // Zeros between the cells: a plain cell holds none.
    m_vecCells.clear();
    const char* pCell = m_vecOwnRow.data();
    while (pCell < pEnd) {
        const std::string_view cell(pCell);
        m_vecCells.push_back(cell);
        pCell += cell.size() + 1;
    }
    m_out.AddRow(std::span<const std::string_view>(m_vecCells));
}
