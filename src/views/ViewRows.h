#pragma once
// Where a view puts its rows: the views are functions from a document to
// rows, and the field list is one place that takes them.

#include "document/PeDocument.h"
#include "image/WalkCut.h"
#include "views/FieldRow.h"
#include "views/FieldTable.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CViewRows {
public:
    // Appends one row of texts in column order; returns its position.
    virtual int AddRow(std::span<const std::string_view> texts) = 0;
    // The columns the rows are set up for.
    virtual int ColumnCount() const = 0;
    // Room for nRows more rows, so a long list grows once.
    virtual void ReserveRows(std::size_t nRows) = 0;

    // Where rows of plain cells (printable ASCII without a backslash or a
    // quote, far shorter than the cell cap) may be written straight to where
    // the rows go, at least cbMin bytes of them: each row as strOpen, its
    // cells with strGap between them, and strEnd (each at most four bytes);
    // then CommitPlainRows with the end and the number of rows written. No
    // place (null) where rows go through AddRow only. CPlainRowWriter does both.
    struct CPlainRowSpace {
        char* pBytes = nullptr;
        std::size_t cbBytes = 0;
        std::string_view strOpen;
        std::string_view strGap;
        std::string_view strEnd;
    };
    virtual CPlainRowSpace BeginPlainRows(int /*nCells*/, std::size_t /*cbMin*/) { return {}; }
    virtual void CommitPlainRows(const char* /*pEnd*/, std::size_t /*nRows*/) {}

    int AddRow(std::initializer_list<std::string_view> texts);
    int AddRow(const std::vector<std::string>& vecTexts);
    // The five texts of a field row.
    void AddFieldRow(const FieldRow& row);
    // A list that a limit cut ends in a row saying so: its last cell holds the
    // text, the others are empty. It counts as no entry.
    void AddWalkCutRow(const WalkCut& cut);

protected:
    ~CViewRows() = default;
};

// The rows of a field table over the structure at record, none without one.
// Returns their number.
int ShowFieldTable(const CPeDocument& document, CViewRows& out, std::optional<std::uint64_t> record,
                   FieldPlace ePlace, std::span<const FieldDef> fields);
