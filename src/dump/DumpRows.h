#pragma once
// The rows of one list written as text or JSON as the views add them, with
// no list in between: what WriteListText and WriteListJson write for the
// same list after DumpList, byte for byte. The rows take what the list does
// to them on the way in: one text per column (missing ones empty, surplus
// ones dropped), each cut at the cell cap. A list's caption and head carry
// its result, known only once its rows are in: the rows are held in one
// buffer, reused from list to list, and written after them.

#include "DumpList.h"
#include "OutBuffer.h"

#include "views/ListRequests.h"
#include "views/ViewRows.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class DumpFormat { Text, Json };

class CDumpRows final : public CViewRows {
public:
    explicit CDumpRows(DumpFormat eFormat) : m_eFormat(eFormat) {}

    // Forgets the rows and takes the columns of the spec (none for an empty one).
    void Begin(std::string_view strSpec);
    // Begin with the columns of the request's list, worked out only when the
    // list before was of another kind: every relocation block's are the same.
    void Begin(const CListRequest& request);

    using CViewRows::AddRow;
    // The row's index, or -1 without columns.
    int AddRow(std::span<const std::string_view> texts) override;
    int ColumnCount() const override { return static_cast<int>(m_vecTitles.size()); }
    void ReserveRows(std::size_t) override {}
    // A plain row is its line of text, or its JSON array after a comma.
    CPlainRowSpace BeginPlainRows(int nCells, std::size_t cbMin) override;
    void CommitPlainRows(const char* pEnd, std::size_t nRows) override;
    int RowCount() const { return m_nRows; }

    // The list, its caption (text) or head (JSON) taken from list: as
    // WriteListCaption and WriteListText, or WriteListJson, write it.
    void Write(COutBuffer& out, const CDumpedList& list) const;

private:
    DumpFormat m_eFormat;
    bool m_bParsed = false;
    std::string m_strSpec; // the spec m_vecTitles and m_strColumns are of
    // The kind of list whose columns those are, where known.
    bool m_bKindKnown = false;
    bool m_bKindDetail = false;
    NodeKind m_nKind = NodeKind::Group;
    std::vector<std::string> m_vecTitles;
    std::string m_strColumns; // the title line, or the JSON array of titles
    COutBuffer m_rows;        // the rows as written, each JSON row after a comma
    int m_nRows = 0;
    // For a row that is not one capped text per column.
    std::vector<std::string_view> m_vecCells;
    std::vector<std::string> m_vecOwned;
};

// Fills rows with the list of the request, as DumpList fills the field list;
// the caption's numbers as DumpList gives them (pList null).
CDumpedList FillDumpRows(const CPeDocument& document, const CListRequest& request, CDumpRows& rows);
