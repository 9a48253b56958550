#pragma once
// Field tables for structures that lie inside sections: the rows of
// FieldTable.h with the file address through the section table, and notes
// that need the image (virtual addresses shown with their RVA).

#include "image/PeImage.h"
#include "views/FieldTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CPeListCtrl;

// What the image adds to a field's note.
enum class FieldAddress {
    None,
    // The value is a virtual address: the note gets the RVA beside it.
    VirtualAddress,
};

struct DirectoryFieldDef {
    FieldDef def;
    FieldAddress eAddress = FieldAddress::None;
};

// The note detail of a virtual address: its RVA, or kUnreadableCell when it
// lies below ImageBase.
std::string VirtualAddressDetail(const CPeImage& image, std::uint32_t dwVa);

// The rows of the structure at qwRva, one per field, in table order. With
// bVirtualAddresses false the VirtualAddress fields keep their plain note.
std::vector<FieldRow> BuildDirectoryRows(const CPeImage& image, std::uint64_t qwRva,
                                         std::span<const DirectoryFieldDef> fields,
                                         bool bVirtualAddresses = true);

// Appends the rows to the list; returns their number.
int AddFieldRows(CPeListCtrl& list, const std::vector<FieldRow>& rows);

// pfnDetail of a TimeDateStamp field.
std::string TimeStampDetail(std::uint32_t dwTime);
