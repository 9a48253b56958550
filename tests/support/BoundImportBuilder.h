#pragma once
// Lays out a bound import directory: descriptors, each followed by its
// forwarder refs, a terminator, then the module names they point to.

#include "LittleEndian.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CBoundModule {
    std::string m_strName{};
    std::uint32_t m_dwTimeDateStamp = 0;
    std::vector<CBoundModule> m_forwarders{}; // only one level deep
    // A forged ref count; the refs written stay as m_forwarders says.
    std::optional<std::uint16_t> m_wForwarderCount = std::nullopt;
};

struct CBoundImportDirectory {
    ByteVector m_bytes{};                        // to be placed at the directory's RVA
    std::vector<std::uint32_t> m_entryOffsets{}; // of every descriptor and ref, in order
    std::vector<std::uint16_t> m_nameOffsets{};  // the OffsetModuleName of each
    std::uint32_t m_dwSize = 0;                  // entries, terminator and names
};

CBoundImportDirectory BuildBoundImportDirectory(const std::vector<CBoundModule>& modules,
                                                bool bTerminator = true);
