#pragma once
// Writes a list's rows of plain cells straight to where the rows go where
// the list offers that (the dump's text and JSON), else each into a buffer
// of its own and adds it as its cells: one row code for both, so the bytes
// cannot differ. A row is written at Row() as its cells, each followed by
// the gap (a CRowMark), and handed to EndRow with its end.

#include "views/ViewRows.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// A mark of up to four bytes, stored as one word whose excess bytes the
// next store overwrites.
struct CRowMark {
    std::uint32_t dwBytes = 0;
    std::size_t cbBytes = 0;

    static CRowMark Of(std::string_view text);
    char* PutAt(char* p) const {
        std::memcpy(p, &dwBytes, sizeof dwBytes);
        return p + cbBytes;
    }
    char First() const { return static_cast<char>(dwBytes & 0xFF); }
};

class CPlainRowWriter {
public:
    // Rows of nCells cells and at most cbRowMax bytes with their marks.
    CPlainRowWriter(CViewRows& out, int nCells, std::size_t cbRowMax);
    ~CPlainRowWriter() { Flush(); }
    CPlainRowWriter(const CPlainRowWriter&) = delete;
    CPlainRowWriter& operator=(const CPlainRowWriter&) = delete;

    // Where the next row's first cell goes.
    char* Row() {
        if (m_bDirect && static_cast<std::size_t>(m_pLimit - m_p) >= m_cbRowMax)
            return m_open.PutAt(m_p);
        return NextSpace();
    }
    // What follows each cell.
    const CRowMark& Gap() const { return m_gap; }
    // The end of the row's last cell's gap.
    void EndRow(char* pEnd) {
        if (!m_bDirect) {
            AddOwnRow(pEnd);
            return;
        }
        m_p = m_end.PutAt(pEnd - m_gap.cbBytes);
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
    CRowMark m_open;
    CRowMark m_gap;
    CRowMark m_end;
    char* m_p = nullptr;
    char* m_pLimit = nullptr;
    std::size_t m_nPending = 0;
    std::vector<char> m_vecOwnRow;
    std::vector<std::string_view> m_vecCells;
};
