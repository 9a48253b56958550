#include "image/SectionLookup.h"

#include <algorithm>
#include <queue>

namespace {
struct CHeld {
    std::uint32_t dwBegin;
    std::uint32_t dwEnd; // exclusive, above dwBegin
    std::uint32_t nTableIndex;
    std::uint32_t dwHeader;
};

// The sections whose virtual range holds at least one RVA. As in the walk, the
// end is taken in 32 bits, so a range that wraps past 4 GiB holds nothing.
std::vector<CHeld> HeldRanges(const CImageReader& image) {
    std::vector<CHeld> held;
    const std::int32_t nCount = GetSectionCount(image);
    const ImagePos first = GetFirstSection(image);
    if (nCount <= 0 || !first)
        return held;
    for (std::int32_t i = 0; i < nCount; ++i) {
        const std::uint64_t qwHeader =
            *first + std::uint64_t{pe::section_header::kSize} * static_cast<std::uint32_t>(i);
        auto header = CImageRecord::At(image, qwHeader, pe::section_header::kSize);
        if (!header)
            break;
        const std::uint32_t dwBegin = (*header)[pe::section_header::kVirtualAddress];
        const std::uint32_t dwEnd = dwBegin + (*header)[pe::section_header::kVirtualSize];
        if (dwEnd > dwBegin)
            held.push_back({dwBegin, dwEnd, static_cast<std::uint32_t>(i),
                            static_cast<std::uint32_t>(qwHeader)});
    }
    return held;
}
} // namespace

CSectionLookup::CSectionLookup(const CImageReader& image) {
    std::vector<CHeld> held = HeldRanges(image);
    std::vector<std::uint32_t> boundaries;
    boundaries.reserve(held.size() * 2);
    for (const CHeld& range : held) {
        boundaries.push_back(range.dwBegin);
        boundaries.push_back(range.dwEnd);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    std::sort(held.begin(), held.end(),
              [](const CHeld& a, const CHeld& b) { return a.dwBegin < b.dwBegin; });

    // Sweep the boundaries with the open sections in a heap, lowest table index
    // on top. Closed ones leave the heap only when they reach the top: below
    // it they cannot change which section wins.
    auto isLater = [](const CHeld* a, const CHeld* b) { return a->nTableIndex > b->nTableIndex; };
    std::priority_queue<const CHeld*, std::vector<const CHeld*>, decltype(isLater)> open(isLater);
    std::size_t nNext = 0;
    for (std::uint32_t dwBoundary : boundaries) {
        for (; nNext < held.size() && held[nNext].dwBegin <= dwBoundary; ++nNext)
            open.push(&held[nNext]);
        while (!open.empty() && open.top()->dwEnd <= dwBoundary)
            open.pop();
        const ImagePos winner = open.empty() ? ImagePos{} : ImagePos{open.top()->dwHeader};
        if (m_vecRanges.empty() || m_vecRanges.back().section != winner)
            m_vecRanges.push_back({dwBoundary, winner});
    }
}

ImagePos CSectionLookup::Find(std::uint32_t rva) const {
    auto after =
        std::upper_bound(m_vecRanges.begin(), m_vecRanges.end(), rva,
                         [](std::uint32_t r, const CRange& range) { return r < range.dwStart; });
    if (after == m_vecRanges.begin())
        return std::nullopt;
    return std::prev(after)->section;
}

ImagePos CSectionLookup::Find(std::uint32_t rva, std::uint32_t& dwFirst,
                              std::uint32_t& dwLast) const {
    auto after =
        std::upper_bound(m_vecRanges.begin(), m_vecRanges.end(), rva,
                         [](std::uint32_t r, const CRange& range) { return r < range.dwStart; });
    dwLast = after == m_vecRanges.end() ? 0xFFFFFFFF : after->dwStart - 1;
    if (after == m_vecRanges.begin()) {
        dwFirst = 0;
        return std::nullopt;
    }
    dwFirst = std::prev(after)->dwStart;
    return std::prev(after)->section;
}
