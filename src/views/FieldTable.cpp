/*
 * Turns a table of field definitions into the cells of a field list. BuildFieldCells does the work
 * for one field: it reads the number if the field is one, formats the addresses and the value, and
 * adds the note, decoded where the table names a decoder. BuildFieldRows runs it over a whole
 * table and copies each result into strings that stand on their own.
 */
#include "views/FieldTable.h"

#include "views/DirectoryText.h"

namespace {
bool IsNumber(FieldValue eValue) {
    return eValue == FieldValue::Hex || eValue == FieldValue::HexDword;
}

std::string ValueText(const CImageReader& image, std::uint64_t qwPos, const FieldDef& row,
                      std::optional<std::uint64_t> number) {
    switch (row.eValue) {
    case FieldValue::Hex:
        return FormatHexOrUnreadable(number, static_cast<int>(row.field.cbWidth));
    case FieldValue::HexDword:
        return FormatHexOrUnreadable(number, 4);
    case FieldValue::Bytes:
        return FormatBytesOrUnreadable(image.Bytes(qwPos, row.field.cbWidth));
    case FieldValue::Nested:
    case FieldValue::Array:
        return kNestedValue;
    case FieldValue::Name: {
        // A name field need not end in a zero: all of its bytes may be text.
        auto bytes = image.Bytes(qwPos, row.field.cbWidth);
        if (!bytes)
            return kUnreadableCell;
        // The reader covers only this field, so the search for a zero cannot run on into the next
        // one. An 8-byte field holding ".text" and three zeros gives 5 characters; with all 8
        // bytes in use, Keep gives all 8.
        return ReadNameText(CImageReader(bytes->data(), bytes->size()), 0,
                            {bytes->size(), NameCut::Keep});
    }
    }
    return kUnreadableCell;
}

} // namespace

// The returned cells hold views into strings and into the table's texts. Use them before the next
// call with the same strings, which overwrites them, and keep strings alive as long as the cells.
CFieldCells BuildFieldCells(const CPeImage& image, std::uint64_t qwRecord, FieldPlace ePlace,
                            const FieldDef& row, CFieldStrings& strings) {
    const CImageReader& reader = image.Reader();
    const std::uint64_t qwPos = qwRecord + row.field.dwOffset;
    std::optional<std::uint64_t> number;
    if (IsNumber(row.eValue))
        number = reader.Number64(qwPos, row.field.cbWidth);
    std::optional<std::uint32_t> low;
    // For an 8-byte field this keeps the low half: 0x0000000140001000 becomes 0x40001000. Decoders
    // that need the rest take value64.
    if (number)
        low = static_cast<std::uint32_t>(*number);

    // A 2-byte field holding 1 shows as 0x0001 with Hex and as 0x00000001 with HexDword.
    const int nValueWidth =
        row.eValue == FieldValue::HexDword ? 4 : static_cast<int>(row.field.cbWidth);
    CFieldCells cells{
        .fileAddr =
            ePlace == FieldPlace::Header ? AddressText(qwPos) : FileAddressText(image, qwPos),
        .memAddr = AddressText(qwPos),
        .definition = row.pszDefinition,
        .bNumber = IsNumber(row.eValue),
        .numberValue =
            IsNumber(row.eValue) ? HexTextOrUnreadable(number, nValueWidth) : CShortText(),
        .otherValue = {},
        .note = {},
    };
    if (!cells.bNumber) {
        strings.strValue = ValueText(reader, qwPos, row, number);
        cells.otherValue = strings.strValue;
    }
    if (row.pfnDetail == nullptr) {
        cells.note = row.pszNote;
    } else {
        // FormatNote's text, in a buffer kept from row to row.
        const std::string strDetail = row.pfnDetail({image, qwRecord, low, number});
        strings.strNote.assign(row.pszNote);
        strings.strNote.append("  (").append(strDetail).push_back(')');
        // Set after the last append, since growing the string could move its buffer and leave an
        // earlier view dangling.
        cells.note = strings.strNote;
    }
    return cells;
}

namespace {
FieldRow BuildFieldRow(const CPeImage& image, std::uint64_t qwRecord, FieldPlace ePlace,
                       const FieldDef& row) {
    CFieldStrings strings;
    const CFieldCells cells = BuildFieldCells(image, qwRecord, ePlace, row, strings);
    // Every view is copied here because strings ends with this function.
    return {std::string(cells.fileAddr.View()), std::string(cells.memAddr.View()),
            std::string(cells.definition), std::string(cells.Value()), std::string(cells.note)};
}
} // namespace

std::vector<FieldRow> BuildFieldRows(const CPeImage& image, std::uint64_t qwRecord,
                                     FieldPlace ePlace, std::span<const FieldDef> fields) {
    std::vector<FieldRow> rows;
    rows.reserve(fields.size());
    for (const FieldDef& row : fields)
        rows.push_back(BuildFieldRow(image, qwRecord, ePlace, row));
    return rows;
}
