#pragma once
// Which section holds an RVA, in logarithmic time. The section table becomes
// sorted, disjoint ranges, each carrying the first header in table order
// whose virtual range holds it, so the answers are those of a walk over the
// whole table. A forged table of 65535 headers would otherwise cost a walk
// of all of them for every address a list shows.

#include "image/PeHeaders.h"

#include <cstdint>
#include <vector>

class CSectionLookup {
public:
    // From the NumberOfSections headers that lie in the buffer, in table order.
    explicit CSectionLookup(const CImageReader& image);

    // The position of the header of the first section that holds the RVA;
    // none when no section does.
    ImagePos Find(std::uint32_t rva) const;
    // The same, and the RVAs around it that have the same answer:
    // dwFirst..dwLast, both included.
    ImagePos Find(std::uint32_t rva, std::uint32_t& dwFirst, std::uint32_t& dwLast) const;

private:
    struct CRange {
        std::uint32_t dwStart; // the range runs to the next one's start
        ImagePos section;      // none where no section holds it
    };
    std::vector<CRange> m_vecRanges; // by start; empty when no section holds anything
};
