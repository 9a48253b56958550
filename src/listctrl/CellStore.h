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
    std::byte* Allocate(std::size_t cb);

    std::vector<CBlock> m_vecBlocks;
    std::size_t m_nBlock = 0; // the block being filled
    std::size_t m_cbUsed = 0; // of that block
};
