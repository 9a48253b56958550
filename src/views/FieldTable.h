#pragma once
// Every view is a table of fields and one loop over it: each row names the
// field it shows (its place in the structure, from the format table), how its
// value is shown, its definition and its note, plain or with a decoder.

#include "cmn/PeFormat.h"
#include "image/PeImage.h"
#include "views/FieldRow.h"
#include "views/Formatting.h"
#include "views/ShortText.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a row's file address comes from. Header fields lie where file offset
// and RVA agree, so both address columns hold the field's position; the fields
// of a directory lie in a section, whose header gives their file offset.
enum class FieldPlace { Header, Section };

enum class FieldValue {
    Hex,      // the 1-, 2-, 4- or 8-byte number, FormatHex at the field's width
    HexDword, // the number widened to 32 bits, FormatHex with eight digits
    Bytes,    // the field's bytes, FormatBytes
    Nested,   // a member that is itself a structure with a view of its own: "-"
    Array,    // the first entry of an array that has a list of its own: "-"
    Name,     // the field's bytes as text, ending early at the first zero
};

// What a decoder may look at: the image, the structure's position, and the
// field's number (none for a field that is no number or cannot be read); value
// holds the low 32 bits of an 8-byte field, value64 all of it.
struct CFieldContext {
    const CPeImage& image;
    std::uint64_t qwRecord;
    std::optional<std::uint32_t> value;
    std::optional<std::uint64_t> value64 = std::nullopt;
};
// The detail of a note: FormatNote(label, detail).
using FieldDecoder = std::string (*)(const CFieldContext& context);

struct FieldDef {
    pe::CField field;
    FieldValue eValue;
    const char* pszDefinition;
    // The note, or with pfnDetail the label of FormatNote(label, detail).
    const char* pszNote;
    FieldDecoder pfnDetail = nullptr;
};

// A decoder of the field's number alone; a number that cannot be read has
// kUnreadableCell as its detail.
template <std::string (*pfnDecode)(std::uint32_t)>
std::string DecodeValue(const CFieldContext& context) {
    return context.value ? pfnDecode(*context.value) : std::string(kUnreadableCell);
}

// One field's cells: the addresses and a number's value on the stack, the
// definition and a plain note in the table, only what must be built (a
// decoded note, a name or bytes) in the caller's strings, which keep their
// memory from field to field. Built in place, not assigned: a copy of a text
// just written would wait for its stores to land.
struct CFieldStrings {
    std::string strValue;
    std::string strNote;
};
struct CFieldCells {
    CShortText fileAddr;
    CShortText memAddr;
    std::string_view definition;
    bool bNumber = false;
    CShortText numberValue; // with bNumber
    std::string_view otherValue;
    std::string_view note;

    std::string_view Value() const { return bNumber ? numberValue.View() : otherValue; }
};
CFieldCells BuildFieldCells(const CPeImage& image, std::uint64_t qwRecord, FieldPlace ePlace,
                            const FieldDef& row, CFieldStrings& strings);

// The rows of every field of the structure at qwRecord, in table order.
std::vector<FieldRow> BuildFieldRows(const CPeImage& image, std::uint64_t qwRecord,
                                     FieldPlace ePlace, std::span<const FieldDef> fields);
