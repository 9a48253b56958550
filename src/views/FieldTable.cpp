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
        return ReadNameText(CImageReader(bytes->data(), bytes->size()), 0,
                            {bytes->size(), NameCut::Keep});
    }
    }
    return kUnreadableCell;
}

FieldRow BuildFieldRow(const CPeImage& image, std::uint64_t qwRecord, FieldPlace ePlace,
                       const FieldDef& row) {
    const CImageReader& reader = image.Reader();
    const std::uint64_t qwPos = qwRecord + row.field.dwOffset;
    std::optional<std::uint64_t> number;
    if (IsNumber(row.eValue))
        number = reader.Number64(qwPos, row.field.cbWidth);
    std::optional<std::uint32_t> low;
    if (number)
        low = static_cast<std::uint32_t>(*number);

    FieldRow out;
    out.strMemAddr = FormatAddress(qwPos);
    out.strFileAddr =
        ePlace == FieldPlace::Header ? out.strMemAddr : FormatFileAddress(image, qwPos);
    out.strDefinition = row.pszDefinition;
    out.strValue = ValueText(reader, qwPos, row, number);
    if (row.pfnDetail == nullptr)
        out.strNote = row.pszNote;
    else
        out.strNote = FormatNote(row.pszNote, row.pfnDetail({image, qwRecord, low, number}));
    return out;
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
