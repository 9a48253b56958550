/*
 * Writes the blocks back to back behind a cursor that advances by each block's real size, and
 * records each block's RVA on the way, so tests can find a block even when its SizeOfBlock is
 * forged.
 */
#include "RelocationBuilder.h"

#include "PeLayout.h"

using namespace pe_layout;

CRelocationDirectory BuildRelocationDirectory(const std::vector<CRelocationBlock>& blocks,
                                              std::uint32_t dwBaseRva, BlockTerminator terminator) {
    CRelocationDirectory directory;
    ByteVector& bytes = directory.m_bytes;
    CRelocationLayout& layout = directory.m_layout;
    layout.m_dwDirectoryRva = dwBaseRva;
    std::uint32_t dwCursor = 0;
    for (const CRelocationBlock& block : blocks) {
        // Three entries give 8 + 2 * 3 = 14 bytes; an odd count is not padded, so the next block
        // then starts off a 4-byte boundary.
        const auto dwSize =
            static_cast<std::uint32_t>(kRelocationBlockHeaderSize + 2 * block.m_entries.size());
        layout.m_blockRvas.push_back(dwBaseRva + dwCursor);
        PutU32(bytes, dwCursor, block.m_dwVirtualAddress);
        PutU32(bytes, dwCursor + 4, block.m_dwSizeOfBlock.value_or(dwSize));
        for (std::size_t i = 0; i < block.m_entries.size(); ++i)
            PutU16(bytes, dwCursor + kRelocationBlockHeaderSize + 2 * i, block.m_entries[i]);
        dwCursor += dwSize;
    }
    layout.m_dwSize = dwCursor;
    if (terminator == BlockTerminator::Written)
        bytes.resize(dwCursor + kRelocationBlockHeaderSize, 0);
    return directory;
}
