#include "views/FieldTable.h"

#include "views/Formatting.h"

#include <algorithm>
#include <optional>

namespace {
std::optional<std::uint32_t> ReadNumber(const CImageReader& image, std::uint64_t qwPos,
                                        std::uint32_t nWidth) {
    switch (nWidth) {
    case 1:
        return image.U8(qwPos);
    case 2:
        return image.U16(qwPos);
    case 4:
        return image.U32(qwPos);
    default:
        return std::nullopt;
    }
}

std::string NameText(std::basic_string_view<std::uint8_t> bytes) {
    const auto cchName =
        static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    return std::string(reinterpret_cast<const char*>(bytes.data()), cchName);
}

std::string ValueText(const CImageReader& image, std::uint64_t qwPos, const FieldDef& field,
                      std::optional<std::uint32_t> number) {
    switch (field.eValue) {
    case FieldValue::Hex:
        return FormatHexOrUnreadable(number, static_cast<int>(field.nSize));
    case FieldValue::Bytes:
        return FormatBytesOrUnreadable(image.Bytes(qwPos, field.nSize));
    case FieldValue::Nested:
        return kNestedValue;
    case FieldValue::Name: {
        auto bytes = image.Bytes(qwPos, field.nSize);
        return bytes ? NameText(*bytes) : std::string(kUnreadableCell);
    }
    }
    return kUnreadableCell;
}
} // namespace

FieldRow BuildFieldRow(const CImageReader& image, std::uint64_t qwBase, const FieldDef& field) {
    const std::uint64_t qwPos = qwBase + field.dwOffset;
    std::optional<std::uint32_t> number;
    if (field.eValue == FieldValue::Hex)
        number = ReadNumber(image, qwPos, field.nSize);

    FieldRow row;
    row.strFileAddr = FormatAddress(qwPos);
    row.strMemAddr = row.strFileAddr;
    row.strDefinition = field.pszDefinition;
    row.strValue = ValueText(image, qwPos, field, number);
    if (field.pfnDetail == nullptr)
        row.strNote = field.pszNote;
    else
        row.strNote =
            FormatNote(field.pszNote, number ? field.pfnDetail(*number) : kUnreadableCell);
    return row;
}

std::vector<FieldRow> BuildFieldRows(const CImageReader& image, std::uint64_t qwBase,
                                     std::span<const FieldDef> fields) {
    std::vector<FieldRow> rows;
    rows.reserve(fields.size());
    for (const FieldDef& field : fields)
        rows.push_back(BuildFieldRow(image, qwBase, field));
    return rows;
}
