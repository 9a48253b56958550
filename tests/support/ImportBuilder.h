#pragma once
// Lays out an import directory at a given RVA: descriptors, both thunk arrays,
// hint/name records and DLL names, with switches to break it.

#include "LittleEndian.h"

#include <cstdint>
#include <string>
#include <vector>

struct CImportFunction {
    enum class Kind { ByName, ByOrdinal, RawThunk };
    Kind m_nKind = Kind::ByName;
    std::uint16_t m_wHint = 0;
    std::string m_strName{};
    std::uint32_t m_dwValue = 0; // the ordinal, or the raw thunk

    static CImportFunction ByName(std::string strName, std::uint16_t wHint = 0);
    // The thunk is the ordinal with bit 31 set.
    static CImportFunction ByOrdinal(std::uint32_t dwOrdinal);
    // The thunk is written as given in both arrays (a forged RVA, a stray 0, ...).
    static CImportFunction RawThunk(std::uint32_t dwThunk);
};

struct CImportDll {
    std::string m_strName{};
    std::vector<CImportFunction> m_functions{};
    bool m_bOriginalFirstThunk = true; // false: no name table, OriginalFirstThunk 0
    bool m_bFirstThunk = true;         // false: no address table, FirstThunk 0
    std::uint32_t m_dwTimeDateStamp = 0;
    std::uint32_t m_dwForwarderChain = 0;
};

enum class DescriptorTerminator { Written, Omitted };

struct CImportDllLayout {
    std::uint32_t m_dwDescriptorRva = 0;
    std::uint32_t m_dwNameRva = 0;
    std::uint32_t m_dwOriginalFirstThunkRva = 0; // 0 when omitted
    std::uint32_t m_dwFirstThunkRva = 0;         // 0 when omitted
    std::vector<std::uint32_t> m_hintNameRvas{}; // per function; 0 unless by name
};

struct CImportLayout {
    std::uint32_t m_dwDescriptorsRva = 0;
    std::uint32_t m_dwDescriptorsSize = 0; // the terminator included when written
    std::vector<CImportDllLayout> m_dlls{};
};

struct CImportDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CImportLayout m_layout;
};

// Order: descriptors, name tables, address tables, hint/name records, DLL names.
// Without the terminator the descriptors go last instead, so that they end
// where the bytes end and a walk runs into whatever follows them.
// cbThunk 8 writes the IMAGE_THUNK_DATA64 of a PE32+ image.
CImportDirectory
BuildImportDirectory(const std::vector<CImportDll>& dlls, std::uint32_t dwBaseRva,
                     DescriptorTerminator terminator = DescriptorTerminator::Written,
                     std::uint32_t cbThunk = 4);
