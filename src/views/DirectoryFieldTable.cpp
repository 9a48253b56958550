/*
 * Builds field rows for structures inside sections, where a file address needs the section table
 * and a virtual address needs ImageBase. BuildDirectoryRows makes the rows, and AddFieldRows puts
 * them into a list.
 */
#include "views/DirectoryFieldTable.h"

#include "image/VirtualAddress.h"
#include "views/DirectoryText.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

std::string VirtualAddressDetail(const CPeImage& image, std::uint32_t dwVa) {
    auto rva = VaToRva(image, dwVa);
    // With ImageBase 0x00400000, the address 0x00401000 is shown with the RVA 0x00001000.
    return "虚拟地址，RVA : " + (rva ? FormatHex(*rva, 4) : std::string(kUnreadableCell));
}

std::vector<FieldRow> BuildDirectoryRows(const CPeImage& image, std::uint64_t qwRva,
                                         std::span<const DirectoryFieldDef> fields,
                                         bool bVirtualAddresses) {
    std::vector<FieldRow> rows;
    rows.reserve(fields.size());
    for (const DirectoryFieldDef& field : fields) {
        // This builder is given the reader alone, without the section table, so the file address
        // is replaced below with the mapped one.
        FieldRow row = BuildFieldRow(image.Reader(), qwRva, field.def);
        const std::uint64_t qwPos = qwRva + field.def.dwOffset;
        row.strFileAddr = FormatFileAddress(image, qwPos);
        // Read for every field, but used only for those marked VirtualAddress; a failed read keeps
        // the plain note.
        auto value = image.Reader().U32(qwPos);
        // A field of 0 holds no address to translate.
        if (field.eAddress == FieldAddress::VirtualAddress && bVirtualAddresses && value &&
            *value != 0)
            row.strNote = FormatNote(field.def.pszNote, VirtualAddressDetail(image, *value));
        rows.push_back(std::move(row));
    }
    return rows;
}

int AddFieldRows(CPeListCtrl& list, const std::vector<FieldRow>& rows) {
    for (const FieldRow& row : rows)
        list.AddFieldRow(row);
    return static_cast<int>(rows.size());
}

std::string TimeStampDetail(std::uint32_t dwTime) {
    return FormatTimeStamp(dwTime);
}
