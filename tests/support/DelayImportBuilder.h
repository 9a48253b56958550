#pragma once
// Lays out a delay-load directory at a given RVA: descriptors, each DLL's
// module handle slot, name table, address table, hint/name records and name.

#include "ImportBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

struct CDelayImportDll {
    std::string m_strName{};
    std::vector<CImportFunction> m_functions{};
    // false: the addresses are virtual addresses and Attributes is 0, as old linkers wrote them.
    bool m_bRvas = true;
    std::uint32_t m_dwTimeDateStamp = 0;
};

struct CDelayImportDllLayout {
    std::uint32_t m_dwDescriptorRva = 0;
    std::uint32_t m_dwNameRva = 0;
    std::uint32_t m_dwModuleHandleRva = 0;
    std::uint32_t m_dwNameTableRva = 0;
    std::uint32_t m_dwAddressTableRva = 0;
    std::vector<std::uint32_t> m_hintNameRvas{}; // per function; 0 unless by name
    std::vector<std::uint32_t> m_addressTable{}; // the stub addresses written into it
};

struct CDelayImportLayout {
    std::uint32_t m_dwDescriptorsRva = 0;
    std::uint32_t m_dwDescriptorsSize = 0; // the terminator included when written
    std::vector<CDelayImportDllLayout> m_dlls{};
};

struct CDelayImportDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CDelayImportLayout m_layout;
};

// Order: descriptors, then per DLL its handle slot, name table, address table,
// hint/name records and name. Without the terminator the descriptors go last,
// so they end where the bytes end. The address tables hold virtual addresses
// in the first page behind the headers, where the loader's stubs would be.
CDelayImportDirectory
BuildDelayImportDirectory(const std::vector<CDelayImportDll>& dlls, std::uint32_t dwBaseRva,
                          std::uint32_t dwImageBase,
                          DescriptorTerminator terminator = DescriptorTerminator::Written);
