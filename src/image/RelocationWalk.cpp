#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <algorithm>

using namespace pe;

namespace {
// A block header that does not lie whole in the buffer is none, and so ends the
// chain like the terminator it stands in for.
std::optional<CImageRecord> BlockHeader(const CImageReader& image, ImagePos block) {
    if (!block)
        return std::nullopt;
    auto header = CImageRecord::At(image, *block, relocation_block::kHeaderSize);
    if (!header || (*header)[relocation_block::kVirtualAddress] == 0)
        return std::nullopt;
    return header;
}

std::uint32_t BlockVirtualAddress(const CImageReader& image, std::uint32_t block) {
    auto header = BlockHeader(image, block);
    return header ? (*header)[relocation_block::kVirtualAddress] : 0;
}
} // namespace

ImagePos CPeImage::GetRelocationDirectory() const {
    return m_pBase != nullptr ? GetDataDirectory(m_reader, data_directory::kBaseReloc)
                              : std::nullopt;
}

bool CPeImage::HasRelocationDirectory() const {
    return IsLoaded() && GetRelocationDirectory().has_value();
}

ImagePos CPeImage::GetNextRelocationBlock(ImagePos block) const {
    auto header = BlockHeader(m_reader, block);
    if (!header)
        return std::nullopt;
    std::uint32_t dwSizeOfBlock = (*header)[relocation_block::kSizeOfBlock];
    // A block of size 0 would lead back to itself for ever.
    if (dwSizeOfBlock == 0)
        return std::nullopt;
    std::uint64_t next = std::uint64_t{*block} + dwSizeOfBlock;
    if (next >= m_reader.Size() ||
        BlockVirtualAddress(m_reader, static_cast<std::uint32_t>(next)) == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(next);
}

std::int32_t CPeImage::GetRelocationBlocks(RelocationBlockList& blocks, WalkCut* pCut) const {
    if (pCut != nullptr)
        pCut->reset();
    if (!IsLoaded())
        return -1;
    if (!m_bBlocksWalked) {
        m_relocationBlocksCut = WalkBlocks(m_relocationBlocks);
        m_bBlocksWalked = true;
    }
    blocks = m_relocationBlocks;
    if (pCut != nullptr)
        *pCut = m_relocationBlocksCut;
    return static_cast<std::int32_t>(blocks.size());
}

WalkCut CPeImage::WalkBlocks(RelocationBlockList& blocks) const {
    blocks.clear();
    ImagePos current = GetRelocationDirectory();
    // Every step moves forward, so the chain ends at the buffer's end at the
    // latest; the limit keeps a chain of tiny forged blocks from costing more.
    while (current && BlockVirtualAddress(m_reader, *current) != 0 &&
           blocks.size() < walk_limits::kMaxRelocationBlocks) {
        blocks.push_back(*current);
        current = GetNextRelocationBlock(current);
    }
    // What the chain claims beyond the limit: its blocks up to the terminator.
    std::uint64_t qwBeyond = 0;
    for (; current && BlockVirtualAddress(m_reader, *current) != 0;
         current = GetNextRelocationBlock(current))
        ++qwBeyond;
    if (qwBeyond == 0)
        return std::nullopt;
    const auto dwListed = static_cast<std::uint32_t>(blocks.size());
    const CWalkCut cut{"kMaxRelocationBlocks", dwListed, dwListed + qwBeyond};
    TraceWalkCut("relocation blocks", cut);
    return cut;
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
    auto header = BlockHeader(m_reader, block);
    if (!header)
        return -1;
    // The difference is taken in 32 unsigned bits and then read as signed: a
    // signed subtraction would overflow for SizeOfBlock 0x80000000 to 0x80000007.
    std::uint32_t dwSizeOfBlock = (*header)[relocation_block::kSizeOfBlock];
    return static_cast<std::int32_t>(dwSizeOfBlock - relocation_block::kHeaderSize) /
           static_cast<std::int32_t>(relocation_block::kEntrySize);
}

std::int32_t CPeImage::GetRelocationEntry(ImagePos block, std::int32_t i) const {
    std::int32_t nCount = GetRelocationEntryCount(block);
    if (nCount == -1 && !BlockHeader(m_reader, block))
        return -1;
    if (i < 0 || i >= nCount)
        return -2;
    auto entry = m_reader.Field(*block + std::uint64_t{relocation_block::kEntrySize} *
                                             static_cast<std::uint32_t>(i),
                                relocation_block::kTypeOffset);
    // An entry past the buffer's end is treated like one past the block's end.
    return entry ? static_cast<std::int32_t>(*entry) : -2;
}

std::int32_t CPeImage::SplitRelocationEntries(ImagePos block, std::vector<std::uint16_t>& offsets,
                                              std::vector<std::uint16_t>& types,
                                              WalkCut* pCut) const {
    offsets.clear();
    types.clear();
    if (pCut != nullptr)
        pCut->reset();
    if (!block)
        return -1;
    std::int32_t nCount = GetRelocationEntryCount(block);
    if (nCount <= 0)
        return 0;
    const std::uint64_t qwEntries = std::uint64_t{*block} + relocation_block::kTypeOffset.dwOffset;
    std::uint64_t nInBuffer = m_reader.ItemsThatFit(qwEntries, relocation_block::kEntrySize);
    // No more than the limit, a 32-bit count, so the size_t of a 32-bit build holds it.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(
        {static_cast<std::uint64_t>(nCount), nInBuffer, walk_limits::kMaxRelocationEntries}));
    // n entries fit the buffer: read as one run of bytes.
    auto entries = m_reader.Bytes(qwEntries, std::uint64_t{n} * relocation_block::kEntrySize);
    if (!entries)
        return 0;
    offsets.resize(n);
    types.resize(n);
    const std::uint8_t* pEntry = entries->data();
    for (std::size_t i = 0; i < n; ++i, pEntry += relocation_block::kEntrySize) {
        const std::uint32_t dwEntry = pEntry[0] | std::uint32_t{pEntry[1]} << 8;
        types[i] = static_cast<std::uint16_t>(GetRelocationType(dwEntry));
        offsets[i] = static_cast<std::uint16_t>(GetRelocationOffset(dwEntry));
    }
    const auto dwCount = static_cast<std::uint32_t>(nCount);
    if (dwCount > walk_limits::kMaxRelocationEntries &&
        nInBuffer > walk_limits::kMaxRelocationEntries) {
        const CWalkCut cut{"kMaxRelocationEntries", walk_limits::kMaxRelocationEntries, dwCount};
        TraceWalkCut("relocation entries", cut);
        if (pCut != nullptr)
            *pCut = cut;
    }
    return static_cast<std::int32_t>(types.size());
}

std::int32_t GetRelocationType(std::uint32_t dwEntry) {
    return static_cast<std::int32_t>((dwEntry & 0xFFFF) >> relocation_block::kTypeShift);
}
std::int32_t GetRelocationOffset(std::uint32_t dwEntry) {
    return static_cast<std::int32_t>(dwEntry & relocation_block::kOffsetMask);
}
