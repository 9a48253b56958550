#pragma once
// Writes a resource section: the three directory levels, the data entries,
// the names and the data, as a linker lays them out. Uses nothing of the
// parser. Items of one type, and of one name within it, must be adjacent.

#include "LittleEndian.h"
#include "PeBuilder.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// An id, or a name written as counted UTF-16 (given here as UTF-16 units).
using ResourceKey = std::variant<std::uint16_t, std::u16string>;

struct CResourceItem {
    ResourceKey type;
    ResourceKey name;
    std::uint16_t wLanguage = 0x0409;
    ByteVector data{};
};

struct CResourceLayout {
    ByteVector m_bytes{};
    std::uint32_t m_dwRva = 0;
    std::vector<std::uint32_t> m_dataEntryOffsets{}; // per item, from the section's start
    std::vector<std::uint32_t> m_dataRvas{};         // per item
};

CResourceLayout BuildResourceSection(std::uint32_t dwRva, const std::vector<CResourceItem>& items);
// Adds the section ".rsrc" at dwRva and points data directory entry 2 at it.
CResourceLayout AddResourceSection(CPeBuilder& builder, std::uint32_t dwRva,
                                   const std::vector<CResourceItem>& items);
// Adds raw bytes as the resource section, for forged directories.
void AddRawResourceSection(CPeBuilder& builder, std::uint32_t dwRva, ByteVector bytes);

// Counted UTF-16 text as a string table or a name holds it.
ByteVector CountedUtf16(const std::u16string& text);
// UTF-16 units of ASCII text, for keys.
std::u16string Utf16(const std::string& text);
