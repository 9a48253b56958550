#pragma once
// Lays out a base relocation directory at a given RVA: blocks of 16-bit
// entries, each block's SizeOfBlock computed or forged.

#include "LittleEndian.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CRelocationBlock {
    std::uint32_t m_dwVirtualAddress = 0;
    std::vector<std::uint16_t> m_entries{};
    // A forged SizeOfBlock changes only the field: the entries written, and where
    // the next block is written, stay as the entries say.
    std::optional<std::uint32_t> m_dwSizeOfBlock = std::nullopt;
};

// One entry: the type in the high 4 bits, the page offset in the low 12.
constexpr std::uint16_t RelocationEntry(std::uint16_t wType, std::uint16_t wOffset) {
    return static_cast<std::uint16_t>((wType << 12) | (wOffset & 0x0FFF));
}
inline constexpr std::uint16_t kRelocationAbsolute = 0;
inline constexpr std::uint16_t kRelocationHighLow = 3;
inline constexpr std::uint16_t kRelocationDir64 = 10;

enum class BlockTerminator { Written, Omitted };

struct CRelocationLayout {
    std::uint32_t m_dwDirectoryRva = 0;
    std::uint32_t m_dwSize = 0; // the blocks, without the terminator
    std::vector<std::uint32_t> m_blockRvas{};
};

struct CRelocationDirectory {
    ByteVector m_bytes{}; // to be placed at the base RVA
    CRelocationLayout m_layout;
};

// The blocks one after another; the terminator is an 8-byte all-zero block
// header behind them.
CRelocationDirectory
BuildRelocationDirectory(const std::vector<CRelocationBlock>& blocks, std::uint32_t dwBaseRva,
                         BlockTerminator terminator = BlockTerminator::Written);
