#pragma once
// Lays out an export directory at a given RVA: the directory, its three arrays,
// the module name, the function names and forwarder texts.

#include "LittleEndian.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CExportFunction {
    std::uint32_t m_dwRva = 0;
    std::string m_strForwarder{}; // when set, m_dwRva is replaced by the RVA of this text

    CExportFunction(std::uint32_t dwRva) : m_dwRva(dwRva) {} // NOLINT: lists of plain RVAs
    // A forwarder ("module.function"), written inside the directory's range.
    static CExportFunction Forwarder(std::string strTarget);
};

struct CExportName {
    std::string m_strName{};
    std::uint16_t m_wFunctionIndex = 0; // unbiased index into the function array
};

struct CExportSpec {
    std::string m_strModuleName{};
    std::uint32_t m_dwBase = 1;
    std::vector<CExportFunction> m_functions{};
    std::vector<CExportName> m_names{}; // written in this order, not sorted
    std::uint32_t m_dwCharacteristics = 0;
    std::uint32_t m_dwTimeDateStamp = 0;
    std::uint16_t m_wMajorVersion = 0;
    std::uint16_t m_wMinorVersion = 0;
    // Raw values written into the directory instead of the computed ones; the
    // arrays themselves are still written where the layout says.
    std::optional<std::uint32_t> m_dwNameRva = std::nullopt;
    std::optional<std::uint32_t> m_dwNumberOfFunctions = std::nullopt;
    std::optional<std::uint32_t> m_dwNumberOfNames = std::nullopt;
    std::optional<std::uint32_t> m_dwAddressOfFunctions = std::nullopt;
    std::optional<std::uint32_t> m_dwAddressOfNames = std::nullopt;
    std::optional<std::uint32_t> m_dwAddressOfNameOrdinals = std::nullopt;
};

struct CExportLayout {
    std::uint32_t m_dwDirectoryRva = 0;
    std::uint32_t m_dwSize = 0; // every byte written, forwarder texts included
    std::uint32_t m_dwFunctionsRva = 0;
    std::uint32_t m_dwNamesRva = 0;
    std::uint32_t m_dwNameOrdinalsRva = 0;
    std::uint32_t m_dwModuleNameRva = 0;
    std::vector<std::uint32_t> m_functionRvas{}; // as written, forwarders resolved
    std::vector<std::uint32_t> m_nameRvas{};
};

struct CExportDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CExportLayout m_layout;
};

// Order: directory, function array, name array, name-ordinal array, module
// name, function names, forwarder texts. An empty array still gets its RVA.
CExportDirectory BuildExportDirectory(const CExportSpec& spec, std::uint32_t dwBaseRva);
