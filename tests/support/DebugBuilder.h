#pragma once
// Lays out a debug directory: the IMAGE_DEBUG_DIRECTORY entries, then each
// entry's data, and the CodeView records that a CODEVIEW entry points to.

#include "LittleEndian.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CDebugEntrySpec {
    std::uint32_t m_dwType = 0;
    ByteVector m_data{};
    bool m_bMapped = true; // false: AddressOfRawData 0, the data only in the file
    std::uint32_t m_dwTimeDateStamp = 0;
};

struct CDebugDirectory {
    ByteVector m_bytes{};                    // to be placed at the base RVA
    std::uint32_t m_dwEntriesSize = 0;       // the directory entry's Size
    std::vector<std::uint32_t> m_dataRvas{}; // per entry, 0 when not mapped
};

CDebugDirectory BuildDebugDirectory(const std::vector<CDebugEntrySpec>& entries,
                                    std::uint32_t dwBaseRva);

using GuidBytes = std::array<std::uint8_t, 16>;
// "RSDS", the GUID's 16 bytes as stored, the age, the path and its zero.
ByteVector RsdsRecord(const GuidBytes& guid, std::uint32_t dwAge, const std::string& strPath);
// "NB10", offset 0, the signature, the age, the path and its zero.
ByteVector Nb10Record(std::uint32_t dwSignature, std::uint32_t dwAge, const std::string& strPath);
