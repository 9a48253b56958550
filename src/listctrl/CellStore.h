#pragma once
// The texts of a list's cells, back to back in blocks that never move: one
// allocation per block of many rows instead of one or two per cell. A cell is
// a view into a block and stays valid until the store is cleared.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class CCellStore {
public:
    // Copies the texts, each followed by a zero, and returns the first of
    // nCount views of them: texts beyond nCount are dropped, missing ones empty.
    const std::string_view* AddTexts(std::span<const std::string_view> texts, std::size_t nCount);
    // Forgets every text; the blocks are kept for the next fill.
    void Clear();

private:
    struct CBlock {
        std::unique_ptr<std::byte[]> m_pBytes;
        std::size_t m_cbSize = 0;
    };
    // From the block being filled, or AllocateInNextBlock.
    std::byte* Allocate(std::size_t cb) {
        cb = (cb + alignof(std::string_view) - 1) & ~(alignof(std::string_view) - 1);
        if (m_nBlock < m_vecBlocks.size() && m_vecBlocks[m_nBlock].m_cbSize - m_cbUsed >= cb) {
            std::byte* pBytes = m_vecBlocks[m_nBlock].m_pBytes.get() + m_cbUsed;
            m_cbUsed += cb;
            return pBytes;
        }
        return AllocateInNextBlock(cb);
    }
    std::byte* AllocateInNextBlock(std::size_t cb);

    std::vector<CBlock> m_vecBlocks;
    std::size_t m_nBlock = 0; // the block being filled
    std::size_t m_cbUsed = 0; // of that block
};
