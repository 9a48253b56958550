#pragma once
// The load configuration (directory 10) and its two tables: the safe
// exception handlers and the Guard CF functions. The structure has grown
// with the linkers; only fields inside its own Size are read.

#include "image/PeImage.h"
#include "image/WalkCut.h"

#include <cstdint>
#include <optional>
#include <vector>

ImagePos GetLoadConfigDirectory(const CPeImage& image);
// The structure's own Size field; none without a directory.
std::optional<std::uint32_t> GetLoadConfigSize(const CPeImage& image);
// The field, when it lies inside the structure's Size and the buffer.
std::optional<std::uint32_t> GetLoadConfigField(const CPeImage& image, pe::CField field);
// The same for a field of 8 bytes too (PE32+).
std::optional<std::uint64_t> GetLoadConfigField64(const CPeImage& image, pe::CField field);
// GuardFlags, where the image's form of the structure has it.
std::optional<std::uint32_t> GetLoadConfigGuardFlags(const CPeImage& image);

struct CGuardFunction {
    std::uint32_t dwPos;  // of the entry
    std::uint32_t dwRva;  // of the function
    std::uint8_t byFlags; // the entry's first byte behind the RVA; 0 when it has none
};

// The handler RVAs of SEHandlerTable: SEHandlerCount entries, cut at the
// buffer's end and walk_limits::kMaxSafeSehHandlers. Entries past the bytes
// the file fills count against walk_limits::kMaxLoadConfigZeroPageEntries,
// which both tables share, this one first. Returns the table's RVA
// through dwTable. -1 when the structure has no table, and for PE32+: x64
// has no SafeSEH table, its two fields are reserved.
std::int32_t GetSafeSehHandlers(const CPeImage& image, std::vector<std::uint32_t>& handlers,
                                std::uint32_t& dwTable, WalkCut* pCut = nullptr);
// The entries of GuardCFFunctionTable, 4 bytes plus the GuardFlags' stride
// each, cut as above at walk_limits::kMaxGuardCfFunctions and at what the
// safe SEH table left of the zero-page budget. -1 without a table.
std::int32_t GetGuardCfFunctions(const CPeImage& image, std::vector<CGuardFunction>& functions,
                                 WalkCut* pCut = nullptr);
// The bytes of one Guard CF table entry, from GuardFlags.
std::uint32_t GuardCfEntrySize(std::uint32_t dwGuardFlags);
