#pragma once
// A header view is a table of fields and one loop over it: each entry says
// where the field lies in its structure, how its value is shown, and its note.

#include "cmn/ImageReader.h"
#include "views/FieldRow.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class FieldValue {
    Hex,    // a 1-, 2- or 4-byte little-endian number, FormatHex at that width
    Bytes,  // nSize bytes, FormatBytes
    Nested, // a member that is itself a structure with a view of its own
    Name,   // nSize bytes of text, ending early at the first zero
};

// Turns a field's value into the detail of its note.
using FieldDetail = std::string (*)(std::uint32_t dwValue);

struct FieldDef {
    std::uint32_t dwOffset; // from the start of the structure
    FieldValue eValue;
    std::uint32_t nSize; // width of a Hex field, byte count of Bytes and Name
    const char* pszDefinition;
    // The note, or with pfnDetail the label of FormatNote(label, detail).
    const char* pszNote;
    FieldDetail pfnDetail = nullptr;
};

// The row of one field of the structure at qwBase. Header fields lie where file
// offset and RVA agree, so both address columns hold the field's position.
FieldRow BuildFieldRow(const CImageReader& image, std::uint64_t qwBase, const FieldDef& field);
std::vector<FieldRow> BuildFieldRows(const CImageReader& image, std::uint64_t qwBase,
                                     std::span<const FieldDef> fields);
