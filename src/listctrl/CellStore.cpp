#include "listctrl/CellStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Large enough for some thousand rows of the widest list, small enough that
// a list of three rows costs little.
constexpr std::size_t kBlockBytes = 256 * 1024;

// Most cells are 4 to 16 bytes: two overlapping moves of 8 or 4 bytes copy
// them without a call.
void CopyText(char* pTo, const char* pFrom, std::size_t cb) {
    if (cb >= 8 && cb <= 16) {
        char head[8];
        char tail[8];
        std::memcpy(head, pFrom, 8);
        std::memcpy(tail, pFrom + cb - 8, 8);
        std::memcpy(pTo, head, 8);
        std::memcpy(pTo + cb - 8, tail, 8);
        return;
    }
    if (cb > 16) {
        std::memcpy(pTo, pFrom, cb);
        return;
    }
    if (cb >= 4) {
        char head[4];
        char tail[4];
        std::memcpy(head, pFrom, 4);
        std::memcpy(tail, pFrom + cb - 4, 4);
        std::memcpy(pTo, head, 4);
        std::memcpy(pTo + cb - 4, tail, 4);
        return;
    }
    for (std::size_t i = 0; i < cb; ++i)
        pTo[i] = pFrom[i];
}
} // namespace

std::byte* CCellStore::AllocateInNextBlock(std::size_t cb) {
    // The next block, when one from an earlier fill is kept and large enough;
    // otherwise a new one there, as large as the request if that is larger.
    std::size_t nNext = m_vecBlocks.empty() ? 0 : m_nBlock + 1;
    if (nNext >= m_vecBlocks.size() || m_vecBlocks[nNext].m_cbSize < cb) {
        const std::size_t cbBlock = std::max(kBlockBytes, cb);
        m_vecBlocks.insert(m_vecBlocks.begin() + static_cast<std::ptrdiff_t>(nNext),
                           CBlock{std::make_unique_for_overwrite<std::byte[]>(cbBlock), cbBlock});
    }
    m_nBlock = nNext;
    m_cbUsed = cb;
    return m_vecBlocks[m_nBlock].m_pBytes.get();
}

const std::string_view* CCellStore::AddTexts(std::span<const std::string_view> texts,
                                             std::size_t nCount) {
    const std::size_t nCopied = std::min(texts.size(), nCount);
    std::size_t cbTexts = 0;
    for (std::size_t i = 0; i < nCopied; ++i)
        cbTexts += texts[i].size() + 1;
    // The views first, then the texts they show, in one piece.
    std::byte* pBytes = Allocate(nCount * sizeof(std::string_view) + cbTexts);
    char* pText = reinterpret_cast<char*>(pBytes + nCount * sizeof(std::string_view));
    auto* pViews = reinterpret_cast<std::string_view*>(pBytes);
    for (std::size_t i = 0; i < nCopied; ++i) {
        const std::size_t cb = texts[i].size();
        CopyText(pText, texts[i].data(), cb);
        pText[cb] = '\0';
        new (pViews + i) std::string_view(pText, cb);
        pText += cb + 1;
    }
    for (std::size_t i = nCopied; i < nCount; ++i)
        new (pViews + i) std::string_view(""); // zero-terminated like the others
    return pViews;
}

void CCellStore::Clear() {
    m_nBlock = 0;
    m_cbUsed = 0;
}
