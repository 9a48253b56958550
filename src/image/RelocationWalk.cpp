#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kBlockHeaderSize = 8;

// A block header that does not lie whole in the buffer reads as VirtualAddress 0
// and so ends the chain, like the terminator it stands in for.
std::uint32_t BlockVirtualAddress(const CImageReader& image, std::uint32_t block) {
    if (!image.Fits(block, 1, kBlockHeaderSize))
        return 0;
    return *image.U32(block);
}
} // namespace

ImagePos CPeImage::GetRelocationDirectory() const {
    return m_pBase != nullptr ? GetDataDirectory(m_reader, pe::kDirBaseReloc) : std::nullopt;
}

bool CPeImage::HasRelocationDirectory() const {
    return IsLoaded() && GetRelocationDirectory().has_value();
}

ImagePos CPeImage::GetNextRelocationBlock(ImagePos block) const {
    if (!block || BlockVirtualAddress(m_reader, *block) == 0)
        return std::nullopt;
    std::uint32_t dwSizeOfBlock = *m_reader.U32(std::uint64_t{*block} + 4);
    // A block of size 0 would lead back to itself for ever.
    if (dwSizeOfBlock == 0)
        return std::nullopt;
    std::uint64_t next = std::uint64_t{*block} + dwSizeOfBlock;
    if (next >= m_reader.Size() ||
        BlockVirtualAddress(m_reader, static_cast<std::uint32_t>(next)) == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::int32_t CPeImage::GetRelocationBlocks(RelocationBlockList& blocks) const {
    if (!IsLoaded())
        return -1;
    if (!m_bBlocksWalked) {
        m_relocationBlocks.clear();
        ImagePos current = GetRelocationDirectory();
        // Every step moves forward, so the chain ends at the buffer's end at the
        // latest; the limit keeps a chain of tiny forged blocks from costing more.
        while (current && BlockVirtualAddress(m_reader, *current) != 0 &&
               m_relocationBlocks.size() < walk_limits::kMaxRelocationBlocks) {
            m_relocationBlocks.push_back(*current);
            current = GetNextRelocationBlock(current);
        }
        m_bBlocksWalked = true;
    }
    blocks = m_relocationBlocks;
    return static_cast<std::int32_t>(blocks.size());
}

ImagePos CPeImage::GetRelocationBlock(std::int32_t nIndex) const {
    if (!IsLoaded() || nIndex < 0)
        return std::nullopt;
    if (!m_bBlocksWalked) {
        RelocationBlockList blocks;
        GetRelocationBlocks(blocks);
    }
    if (static_cast<std::size_t>(nIndex) >= m_relocationBlocks.size())
        return std::nullopt;
    return m_relocationBlocks[static_cast<std::size_t>(nIndex)];
}

std::int32_t CPeImage::GetRelocationEntryCount(ImagePos block) const {
    if (!block || BlockVirtualAddress(m_reader, *block) == 0)
        return -1;
    // The difference is taken in 32 unsigned bits and then read as signed: a
    // signed subtraction would overflow for SizeOfBlock 0x80000000 to 0x80000007.
    std::uint32_t dwSizeOfBlock = *m_reader.U32(std::uint64_t{*block} + 4);
    return static_cast<std::int32_t>(dwSizeOfBlock - kBlockHeaderSize) / 2;
}

std::int32_t CPeImage::GetRelocationEntry(ImagePos block, std::int32_t i) const {
    std::int32_t nCount = GetRelocationEntryCount(block);
    if (nCount == -1 && (!block || BlockVirtualAddress(m_reader, *block) == 0))
        return -1;
    if (i < 0 || i >= nCount)
        return -2;
    auto entry = m_reader.U16(std::uint64_t{*block} + kBlockHeaderSize +
                              2ull * static_cast<std::uint32_t>(i));
    // An entry past the buffer's end is treated like one past the block's end.
    return entry ? static_cast<std::int32_t>(*entry) : -2;
}

std::int32_t CPeImage::SplitRelocationEntries(ImagePos block, std::vector<std::uint16_t>& offsets,
                                              std::vector<std::uint16_t>& types) const {
    offsets.clear();
    types.clear();
    if (!block)
        return -1;
    std::int32_t nCount = GetRelocationEntryCount(block);
    if (nCount <= 0)
        return 0;
    std::uint64_t nInBuffer = m_reader.ItemsThatFit(std::uint64_t{*block} + kBlockHeaderSize, 2);
    std::uint64_t n = std::min<std::uint64_t>(
        {static_cast<std::uint64_t>(nCount), nInBuffer, walk_limits::kMaxRelocationEntries});
    offsets.reserve(n);
    types.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint16_t entry = *m_reader.U16(std::uint64_t{*block} + kBlockHeaderSize + 2 * i);
        types.push_back(static_cast<std::uint16_t>(GetRelocationType(entry)));
        offsets.push_back(static_cast<std::uint16_t>(GetRelocationOffset(entry)));
    }
    return static_cast<std::int32_t>(n);
}

std::int32_t GetRelocationType(std::uint32_t dwEntry) {
    return static_cast<std::int32_t>((dwEntry & 0xFFFF) >> 12);
}
std::int32_t GetRelocationOffset(std::uint32_t dwEntry) {
    return static_cast<std::int32_t>(dwEntry & 0xFFF);
}
