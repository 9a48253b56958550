#pragma once
// Writes a .NET header and its metadata root into a section, for tests.

#include "LittleEndian.h"
#include "PeBuilder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CComSpec {
    std::uint16_t wMajorRuntime = 2;
    std::uint16_t wMinorRuntime = 5;
    std::uint32_t dwFlags = 0x9; // ILONLY | STRONGNAMESIGNED
    std::uint32_t dwEntryPoint = 0x06000001;
    std::string strVersion = "v4.0.30319";
    std::vector<std::pair<std::string, std::uint32_t>> streams{
        {"#~", 0x100}, {"#Strings", 0x80}, {"#US", 0x10}, {"#GUID", 0x10}, {"#Blob", 0x20}};
};

struct CComLayout {
    std::uint32_t m_dwHeaderRva = 0;
    std::uint32_t m_dwMetadataRva = 0;
    std::vector<std::uint32_t> m_streamOffsets{}; // from the metadata root
};

// The section ".cormeta" at dwRva: the header, then the root; entry 14 points at it.
CComLayout AddComSection(CPeBuilder& builder, std::uint32_t dwRva, const CComSpec& spec);
// The metadata root's bytes alone.
ByteVector BuildMetadataRoot(const CComSpec& spec, std::vector<std::uint32_t>* pOffsets = nullptr);
