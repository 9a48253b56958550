#pragma once
// Lays out a TLS directory: the IMAGE_TLS_DIRECTORY32, its index slot, its
// template data and the callback array, all addressed by virtual address.

#include "LittleEndian.h"

#include <cstdint>
#include <vector>

struct CTlsLayout {
    std::uint32_t m_dwDirectoryRva = 0;
    std::uint32_t m_dwCallbacksRva = 0;
};

struct CTlsDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CTlsLayout m_layout;
};

// Without the terminator the callback array goes last, so it ends where the bytes end.
CTlsDirectory BuildTlsDirectory(const std::vector<std::uint32_t>& callbackVas,
                                std::uint32_t dwBaseRva, std::uint32_t dwImageBase,
                                bool bTerminator = true);
