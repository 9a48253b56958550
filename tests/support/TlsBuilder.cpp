#include "TlsBuilder.h"

#include "DirectoryLayout.h"

using namespace pe_layout;

CTlsDirectory BuildTlsDirectory(const std::vector<std::uint32_t>& callbackVas,
                                std::uint32_t dwBaseRva, std::uint32_t dwImageBase,
                                bool bTerminator) {
    CTlsDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    constexpr std::uint32_t kIndex = tls_directory::kSize;
    constexpr std::uint32_t kTemplate = kIndex + 4;
    constexpr std::uint32_t kTemplateSize = 8;
    // The array starts 12 bytes past the directory: 4 for the index and 8 for the template.
    constexpr std::uint32_t kCallbacks = kTemplate + kTemplateSize;
    directory.m_layout = {dwBaseRva, dwBaseRva + kCallbacks};
    PutU32(bytes, tls_directory::kStartAddressOfRawData, dwImageBase + dwBaseRva + kTemplate);
    PutU32(bytes, tls_directory::kEndAddressOfRawData,
           dwImageBase + dwBaseRva + kTemplate + kTemplateSize);
    PutU32(bytes, tls_directory::kAddressOfIndex, dwImageBase + dwBaseRva + kIndex);
    PutU32(bytes, tls_directory::kAddressOfCallBacks, dwImageBase + dwBaseRva + kCallbacks);
    PutText(bytes, kTemplate, "tls");
    for (std::size_t i = 0; i < callbackVas.size(); ++i)
        PutU32(bytes, kCallbacks + 4 * i, callbackVas[i]);
    if (bTerminator)
        PutU32(bytes, kCallbacks + 4 * callbackVas.size(), 0);
    // With neither callbacks nor terminator the bytes must still reach the array's offset; max
    // keeps callbacks already written.
    bytes.resize(std::max<std::size_t>(bytes.size(), kCallbacks), 0);
    return directory;
}
