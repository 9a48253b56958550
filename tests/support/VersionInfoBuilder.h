#pragma once
// Writes VS_VERSIONINFO blocks: length, value length, type, UTF-16 key, the
// value and the children, each on a 4-byte boundary.

#include "LittleEndian.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CVersionSpec {
    std::uint32_t dwFileVersionMS = 0x00010002;
    std::uint32_t dwFileVersionLS = 0x00030004;
    std::uint32_t dwProductVersionMS = 0x00050006;
    std::uint32_t dwProductVersionLS = 0x00070008;
    std::uint32_t dwFileFlags = 0x1;   // VS_FF_DEBUG
    std::uint32_t dwFileOS = 0x40004;  // VOS_NT_WINDOWS32
    std::uint32_t dwFileType = 2;      // VFT_DLL
    std::string strTable = "080404B0"; // language and code page of the strings
    std::vector<std::pair<std::string, std::u16string>> strings{};
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations{};
};

// A block; bText counts the value's length in UTF-16 units, else in bytes.
ByteVector VersionBlock(const std::string& strKey, const ByteVector& value, bool bText,
                        const std::vector<ByteVector>& children);
ByteVector BuildVersionInfo(const CVersionSpec& spec);
// The value bytes of a text: UTF-16 with its zero.
ByteVector Utf16Z(const std::u16string& text);
