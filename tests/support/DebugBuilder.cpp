#include "DebugBuilder.h"

#include "DirectoryLayout.h"

using namespace pe_layout;

CDebugDirectory BuildDebugDirectory(const std::vector<CDebugEntrySpec>& entries,
                                    std::uint32_t dwBaseRva) {
    CDebugDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    directory.m_dwEntriesSize = static_cast<std::uint32_t>(entries.size() * debug_directory::kSize);
    bytes.resize(directory.m_dwEntriesSize, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto dwAt = static_cast<std::uint32_t>(i * debug_directory::kSize);
        // Taken from the current end of the bytes, so entries must be written in order. If they
        // end at 61, this data starts at 64.
        const auto dwData = static_cast<std::uint32_t>(AlignUp(bytes.size(), 4));
        const std::uint32_t dwDataRva = entries[i].m_bMapped ? dwBaseRva + dwData : 0;
        directory.m_dataRvas.push_back(dwDataRva);
        PutU32(bytes, dwAt + debug_directory::kTimeDateStamp, entries[i].m_dwTimeDateStamp);
        PutU32(bytes, dwAt + debug_directory::kType, entries[i].m_dwType);
        PutU32(bytes, dwAt + debug_directory::kSizeOfData,
               static_cast<std::uint32_t>(entries[i].m_data.size()));
        PutU32(bytes, dwAt + debug_directory::kAddressOfRawData, dwDataRva);
        PutBytes(bytes, dwData, entries[i].m_data);
    }
    return directory;
}

ByteVector RsdsRecord(const GuidBytes& guid, std::uint32_t dwAge, const std::string& strPath) {
    ByteVector bytes;
    // PutU32 stores the low byte first, so the bytes read 52 53 44 53, "RSDS".
    PutU32(bytes, 0, 0x53445352);
    PutBytes(bytes, 4, ByteVector(guid.begin(), guid.end()));
    PutU32(bytes, 20, dwAge);
    PutText(bytes, 24, strPath);
    return bytes;
}

ByteVector Nb10Record(std::uint32_t dwSignature, std::uint32_t dwAge, const std::string& strPath) {
    ByteVector bytes;
    PutU32(bytes, 0, 0x3031424E);
    PutU32(bytes, 4, 0);
    PutU32(bytes, 8, dwSignature);
    PutU32(bytes, 12, dwAge);
    PutText(bytes, 16, strPath);
    return bytes;
}
