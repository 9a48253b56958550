/*
 * Builds the directory, the cookie and both tables in one byte vector, at positions worked out up
 * front from the number of handlers. Directory fields that point at something hold virtual
 * addresses, so the image base is added to them, while the table entries are RVAs and written as
 * given. The spec's Size and forged counts change only their fields, not how many bytes are laid
 * out.
 */
#include "LoadConfigBuilder.h"

#include "DirectoryLayout.h"

using namespace pe_layout;

CLoadConfigDirectory BuildLoadConfigDirectory(const CLoadConfigSpec& spec, std::uint32_t dwBaseRva,
                                              std::uint32_t dwImageBase) {
    using namespace load_config;
    CLoadConfigDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    CLoadConfigLayout& layout = directory.m_layout;
    // Flags of 0x20000000 give 6-byte entries: the RVA, the flags byte and one byte left at zero.
    const std::uint32_t dwEntrySize = 4 + (spec.m_dwGuardFlags >> 28);
    layout.m_dwDirectoryRva = dwBaseRva;
    layout.m_dwCookieRva = dwBaseRva + kFullSize;
    layout.m_dwSehTableRva = layout.m_dwCookieRva + 4;
    layout.m_dwGuardTableRva =
        layout.m_dwSehTableRva + static_cast<std::uint32_t>(4 * spec.m_sehHandlers.size());

    bytes.resize(kFullSize, 0);
    PutU32(bytes, kSize, spec.m_dwSize);
    PutU32(bytes, kSecurityCookie, dwImageBase + layout.m_dwCookieRva);
    PutU32(bytes, kSEHandlerTable, dwImageBase + layout.m_dwSehTableRva);
    PutU32(bytes, kSEHandlerCount,
           spec.m_dwSehCount.value_or(static_cast<std::uint32_t>(spec.m_sehHandlers.size())));
    PutU32(bytes, kGuardCFCheckFunctionPointer, dwImageBase + layout.m_dwCookieRva);
    PutU32(bytes, kGuardCFFunctionTable, dwImageBase + layout.m_dwGuardTableRva);
    PutU32(bytes, kGuardCFFunctionCount,
           spec.m_dwGuardCount.value_or(static_cast<std::uint32_t>(spec.m_guardFunctions.size())));
    PutU32(bytes, kGuardFlags, spec.m_dwGuardFlags);
    PutU32(bytes, kFullSize, 0xBB40E64E); // the cookie's usual start value
    for (std::size_t i = 0; i < spec.m_sehHandlers.size(); ++i)
        PutU32(bytes, layout.m_dwSehTableRva - dwBaseRva + 4 * i, spec.m_sehHandlers[i]);
    for (std::size_t i = 0; i < spec.m_guardFunctions.size(); ++i) {
        const std::uint64_t qwAt = layout.m_dwGuardTableRva - dwBaseRva + dwEntrySize * i;
        PutU32(bytes, qwAt, spec.m_guardFunctions[i].m_dwRva);
        if (dwEntrySize > 4)
            PutU8(bytes, qwAt + 4, spec.m_guardFunctions[i].m_byFlags);
    }
    // Fills up the last entry: two 6-byte entries written above end after 11 bytes of table, and
    // this makes it 12.
    bytes.resize(layout.m_dwGuardTableRva - dwBaseRva + dwEntrySize * spec.m_guardFunctions.size(),
                 0);
    return directory;
}
