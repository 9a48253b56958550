/*
 * Brings the other ways of adding a row down to the one virtual AddRow that takes a span, and
 * turns a table of field definitions into rows. The string views passed along only borrow their
 * text, so an implementation has to use or copy it before AddRow returns.
 */
#include "views/ViewRows.h"

int CViewRows::AddRow(std::initializer_list<std::string_view> texts) {
    return AddRow(std::span<const std::string_view>(texts.begin(), texts.size()));
}

int CViewRows::AddRow(const std::vector<std::string>& vecTexts) {
    const std::vector<std::string_view> views(vecTexts.begin(), vecTexts.end());
    return AddRow(std::span<const std::string_view>(views));
}

void CViewRows::AddFieldRow(const FieldRow& row) {
    AddRow({row.strFileAddr, row.strMemAddr, row.strDefinition, row.strValue, row.strNote});
}

void CViewRows::AddWalkCutRow(const WalkCut& cut) {
    if (!cut || ColumnCount() == 0)
        return;
    // With four columns this makes three empty cells and the text in the fourth.
    std::vector<std::string> vecTexts(static_cast<std::size_t>(ColumnCount()));
    vecTexts.back() = WalkCutText(*cut);
    AddRow(vecTexts);
}

int ShowFieldTable(const CPeDocument& document, CViewRows& out, std::optional<std::uint64_t> record,
                   FieldPlace ePlace, std::span<const FieldDef> fields) {
    if (!record)
        return 0;
    // Kept from table to table, so that a decoded note's text finds its memory.
    thread_local CFieldStrings strings;
    for (const FieldDef& field : fields) {
        const CFieldCells cells =
            BuildFieldCells(document.Image(), *record, ePlace, field, strings);
        out.AddRow({cells.fileAddr.View(), cells.memAddr.View(), cells.definition, cells.Value(),
                    cells.note});
    }
    // Counts the definitions, since each one adds a row.
    return static_cast<int>(fields.size());
}
