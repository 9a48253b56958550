#pragma once
// Lays out a load configuration: the whole IMAGE_LOAD_CONFIG_DIRECTORY32 of
// the newest linkers, whatever its Size field says, then the security cookie,
// the safe exception handler table and the Guard CF function table.

#include "LittleEndian.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CGuardFunctionSpec {
    std::uint32_t m_dwRva = 0;
    std::uint8_t m_byFlags = 0; // written only when the entries have a flags byte
};

struct CLoadConfigSpec {
    std::uint32_t m_dwSize = 192; // the Size field
    std::vector<std::uint32_t> m_sehHandlers{};
    std::optional<std::uint32_t> m_dwSehCount = std::nullopt; // forged; the table stays
    std::vector<CGuardFunctionSpec> m_guardFunctions{};
    std::optional<std::uint32_t> m_dwGuardCount = std::nullopt;
    std::uint32_t m_dwGuardFlags = 0; // bits 28 to 31: bytes behind each entry's RVA
};

struct CLoadConfigLayout {
    std::uint32_t m_dwDirectoryRva = 0;
    std::uint32_t m_dwCookieRva = 0;
    std::uint32_t m_dwSehTableRva = 0;
    std::uint32_t m_dwGuardTableRva = 0;
};

struct CLoadConfigDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CLoadConfigLayout m_layout;
};

CLoadConfigDirectory BuildLoadConfigDirectory(const CLoadConfigSpec& spec, std::uint32_t dwBaseRva,
                                              std::uint32_t dwImageBase);
