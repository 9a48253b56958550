#pragma once
// PE32+ images made with the builder: a sample with every directory whose
// layout differs from PE32 (8-byte thunks, DIR64 relocations, the 64-bit TLS
// and load configuration, the exception table), and the broken-image table's
// PE32+ cases made from it.

#include "BrokenImages.h"
#include "PeBuilder.h"

#include <cstdint>
#include <vector>

namespace pe64_sample {
inline constexpr std::uint64_t kImageBase = 0x0000000140000000ull;
inline constexpr std::uint32_t kTextRva = 0x1000;
inline constexpr std::uint32_t kImportRva = 0x2000;
inline constexpr std::uint32_t kNameTableRva = 0x2040;    // 8-byte entries
inline constexpr std::uint32_t kAddressTableRva = 0x2060; // 8-byte entries
inline constexpr std::uint32_t kHintNameRva = 0x2080;
inline constexpr std::uint32_t kDllNameRva = 0x20A0;
inline constexpr std::uint32_t kExceptionRva = 0x3000; // two RUNTIME_FUNCTION entries
inline constexpr std::uint32_t kUnwindRva = 0x3100;
inline constexpr std::uint32_t kTlsRva = 0x4000;
inline constexpr std::uint32_t kTlsCallbacksRva = 0x4040;
inline constexpr std::uint32_t kLoadConfigRva = 0x4080;
inline constexpr std::uint32_t kLoadConfigSize = 160; // up to CodeIntegrity
inline constexpr std::uint32_t kGuardTableRva = 0x4200;
inline constexpr std::uint32_t kRelocationRva = 0x5000;
inline constexpr std::uint32_t kTailRva = 0x6000; // 0x1000 bytes of 0x11, the buffer's end
inline constexpr std::uint32_t kImageEnd = 0x7000;
inline constexpr std::uint16_t kOrdinal = 0x10;
} // namespace pe64_sample

// The sample: sections .text, .idata, .pdata, .data, .reloc, .tail.
CPeBuilder Pe32PlusSample();
// The sample with an exception table of n entries, all in the file, behind its
// last section.
CPeBuilder Pe32PlusSample(std::uint32_t nRuntimeFunctions);
std::vector<CBrokenImage> BrokenPe32PlusImages();
