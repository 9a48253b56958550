#pragma once
// Writes a list's rows of plain cells straight to where the rows go where
// the list offers that (the dump's text), else each into a buffer of its own
// and adds it as its cells: one row code for both, so the bytes cannot
// differ. A row is written at Row() as its cells, each followed by Gap(),
// and handed to EndRow with its end.

#include "views/ViewRows.h"

#include <cstddef>
#include <string_view>
#include <vector>

class CPlainRowWriter {
public:
    // Rows of nCells cells and at most cbRowMax bytes with their gaps.
    CPlainRowWriter(CViewRows& out, int nCells, std::size_t cbRowMax);
    ~CPlainRowWriter() { Flush(); }
    CPlainRowWriter(const CPlainRowWriter&) = delete;
    CPlainRowWriter& operator=(const CPlainRowWriter&) = delete;

    char* Row() {
        if (m_bDirect && static_cast<std::size_t>(m_pLimit - m_p) >= m_cbRowMax)
            return m_p;
        return NextSpace();
    }
    char Gap() const { return m_chGap; }
    void EndRow(char* pEnd) {
        if (!m_bDirect) {
            AddOwnRow(pEnd);
            return;
        }
        pEnd[-1] = m_chEnd;
        m_p = pEnd;
        ++m_nPending;
    }
    // Hands over the rows written so far: before anything else is added.
    void Flush();

private:
    // The next space where there is one, else the buffer of its own.
    char* NextSpace();
    void UseOwnRow();
    void AddOwnRow(const char* pEnd);

    CViewRows& m_out;
    const int m_nCells;
    const std::size_t m_cbRowMax;
    bool m_bDirect = false;
    char m_chGap = '\0';
    char m_chEnd = '\0';
    char* m_p = nullptr;
    char* m_pLimit = nullptr;
    std::size_t m_nPending = 0;
    std::vector<char> m_vecOwnRow;
    std::vector<std::string_view> m_vecCells;
};
