#pragma once
// The real binaries in tests/fixtures/ and what they hold. The facts were read
// with the cross toolchain's objdump and from the raw section table (listings
// in tests/fixtures/objdump/), never through the project's own parser.

#include <cstdint>
#include <string>
#include <vector>

// The path of a fixture file, e.g. FixturePath("hello.exe").
std::string FixturePath(const char* pszName);

struct CFixtureSection {
    std::string m_strName;
    std::uint32_t m_dwVirtualAddress;
    std::uint32_t m_dwVirtualSize;
    std::uint32_t m_dwSizeOfRawData;
    std::uint32_t m_dwPointerToRawData;
    std::uint32_t m_dwCharacteristics;
};

struct CFixtureImport {
    std::string m_strName;     // empty for an import by ordinal
    std::uint16_t m_wHint;     // by name only
    std::uint32_t m_dwOrdinal; // by ordinal only
    std::uint32_t m_dwThunk;   // the entry of both thunk arrays in the file
};

struct CFixtureImportDll {
    std::string m_strName;
    std::uint32_t m_dwDescriptorRva;
    std::uint32_t m_dwOriginalFirstThunk;
    std::uint32_t m_dwNameRva;
    std::uint32_t m_dwFirstThunk;
    std::vector<CFixtureImport> m_functions; // in thunk order
};

struct CFixtureExportName {
    std::string m_strName;
    std::uint32_t m_dwNameRva;
    std::uint16_t m_wFunctionIndex; // unbiased; the ordinal is this plus the base
};

struct CFixtureExports {
    bool m_bPresent = false;
    std::string m_strModuleName;
    std::uint32_t m_dwModuleNameRva = 0;
    std::uint32_t m_dwTimeDateStamp = 0;
    std::uint32_t m_dwBase = 0;
    std::uint32_t m_dwAddressOfFunctions = 0;
    std::uint32_t m_dwAddressOfNames = 0;
    std::uint32_t m_dwAddressOfNameOrdinals = 0;
    std::vector<std::uint32_t> m_functionRvas;     // the whole array, 0 for an unused ordinal
    std::vector<CFixtureExportName> m_names;       // in array order (sorted by name)
    std::vector<std::uint32_t> m_forwarderIndexes; // function indexes that forward
};

struct CFixtureRelocationBlock {
    std::uint32_t m_dwVirtualAddress;
    std::uint32_t m_dwSizeOfBlock;
    std::vector<std::uint16_t> m_entries; // type in the high 4 bits, offset in the low 12
};

struct CFixtureDirectory {
    std::uint32_t m_dwVirtualAddress;
    std::uint32_t m_dwSize;
};

struct CFixtureFacts {
    std::string m_strFile;
    std::uint64_t m_cbFile;
    std::uint32_t m_dwLfanew;
    std::uint16_t m_wMachine;
    std::uint16_t m_wCharacteristics;
    std::uint32_t m_dwTimeDateStamp;
    std::uint32_t m_dwImageBase;
    std::uint32_t m_dwEntryPoint;
    std::uint32_t m_dwSectionAlignment;
    std::uint32_t m_dwFileAlignment;
    std::uint32_t m_dwSizeOfImage;
    std::uint32_t m_dwSizeOfHeaders;
    std::uint32_t m_dwCheckSum;
    std::uint16_t m_wSubsystem;
    std::uint16_t m_wDllCharacteristics;
    CFixtureDirectory m_exportDirectory;
    CFixtureDirectory m_importDirectory;
    CFixtureDirectory m_relocationDirectory;
    std::vector<CFixtureSection> m_sections;
    std::vector<CFixtureImportDll> m_imports; // in descriptor order
    CFixtureExports m_exports;
    std::vector<CFixtureRelocationBlock> m_relocationBlocks;
};

// hello.exe, exports.dll, ordinal.exe, norelocs.exe, in that order.
const std::vector<CFixtureFacts>& AllFixtureFacts();
// The facts of one fixture by file name; throws std::out_of_range for others.
const CFixtureFacts& FixtureFacts(const std::string& strFile);
