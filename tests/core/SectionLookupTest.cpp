// The image answers which section holds an RVA through a lookup built from
// the section table; the answers must be those of the walk over the whole
// table (the header functions), for any table, overlaps and wraps included.

#include "PeBuilder.h"

#include "image/PeImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {
// Addresses and sizes that make sections meet, overlap, wrap past 4 GiB or hold nothing.
constexpr std::array<std::uint32_t, 7> kAddresses = {0,          0x1000,     0x1800,    0x2000,
                                                     0xFFFFF000, 0xFFFFFFFF, 0x7FFFFFFF};
// Paired with the addresses above, some ends pass 32 bits: 0xFFFFF000 + 0x2000 ends at 0x1000, and
// 0x7FFFFFFF + 0x80000001 ends at exactly 0.
constexpr std::array<std::uint32_t, 7> kSizes = {0,      1,          0x800,     0x1000,
                                                 0x2000, 0xFFFFFFFF, 0x80000001};

struct CBuiltTable {
    ByteVector m_bytes;
    std::vector<std::uint32_t> m_rvas; // every section's edges and their neighbours
};

// Takes the generator by reference, so each table depends on the draws made for the tables before
// it. With the fixed seeds below a trial number names the same table on every run, as long as the
// number and order of draws here stay as they are.
CBuiltTable RandomTable(std::mt19937& random) {
    auto pick = [&](const auto& values) {
        std::uint32_t dwValue = values[random() % values.size()];
        // About one value in four is replaced by a raw 32-bit draw, so that sections also lie at
        // places the two lists do not hold.
        return random() % 4 == 0 ? static_cast<std::uint32_t>(random()) : dwValue;
    };
    CBuiltTable table;
    CPeBuilder builder;
    const int nSections = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < nSections; ++i) {
        const std::uint32_t dwVa = pick(kAddresses);
        const std::uint32_t dwSize = pick(kSizes);
        builder.AddSection({.m_strName = "s" + std::to_string(i),
                            .m_dwVirtualAddress = dwVa,
                            .m_dwVirtualSize = dwSize,
                            .m_dwPointerToRawData = static_cast<std::uint32_t>(random()),
                            .m_dwSizeOfRawData = 0});
        // The sums wrap modulo 2^32, and adding 0xFFFFFFFF steps back by one. A section at 0x1000
        // of size 0x800 gives 0xFFF, 0x1000, 0x1001, 0x17FF, 0x1800 and 0x1801, where an
        // off-by-one in a bound would show.
        for (std::uint32_t dwEdge : {dwVa, dwVa + dwSize})
            for (std::uint32_t dwDelta : {0xFFFFFFFFu, 0u, 1u})
                table.m_rvas.push_back(dwEdge + dwDelta);
    }
    table.m_rvas.push_back(static_cast<std::uint32_t>(random()));
    builder.SetSizeOfImage(0x10000);
    table.m_bytes = builder.Build();
    return table;
}

TEST(SectionLookup, AnswersAsTheWalkOverTheWholeTableDoes) {
    std::mt19937 random(20240611);
    for (int nTrial = 0; nTrial < 300; ++nTrial) {
        SCOPED_TRACE(nTrial);
        const CBuiltTable table = RandomTable(random);
        CPeImage image;
        ASSERT_EQ(image.LoadFileBytes(table.m_bytes.data(), table.m_bytes.size()), 0);
        for (std::uint32_t rva : table.m_rvas) {
            // The member goes through the image's lookup; the free function of the same name reads
            // the headers through the reader and serves as the reference.
            ASSERT_EQ(image.RvaToOffset(rva), RvaToOffset(image.Reader(), rva)) << std::hex << rva;
            ASSERT_EQ(image.GetSectionNameOfRva(rva), SectionNameOfRva(image.Reader(), rva))
                << std::hex << rva;
        }
    }
}

// One hint carried from RVA to RVA, in the table's order, ascending and
// descending, answers as the lookup does for each RVA alone.
TEST(SectionLookup, AHintCarriedAcrossRvasAnswersAsEachLookupAlone) {
    std::mt19937 random(20270103);
    for (int nTrial = 0; nTrial < 300; ++nTrial) {
        SCOPED_TRACE(nTrial);
        const CBuiltTable table = RandomTable(random);
        CPeImage image;
        ASSERT_EQ(image.LoadFileBytes(table.m_bytes.data(), table.m_bytes.size()), 0);
        // Duplicates stay in the sorted copy, for instance both edges of a section of size 0, so
        // the hint is also asked for the same RVA twice running.
        const std::vector<std::uint32_t> vecAscending = [&] {
            std::vector<std::uint32_t> vecRvas = table.m_rvas;
            std::sort(vecRvas.begin(), vecRvas.end());
            return vecRvas;
        }();
        const std::vector<std::uint32_t> vecDescending(vecAscending.rbegin(), vecAscending.rend());
        for (const auto* pOrder : {&table.m_rvas, &vecAscending, &vecDescending}) {
            // Each order starts with a fresh hint; within one order every answer is given with
            // whatever the RVAs before it left there.
            CPeImage::CRvaOffsetHint hint;
            for (std::uint32_t rva : *pOrder)
                ASSERT_EQ(image.RvaToOffset(rva, hint), image.RvaToOffset(rva)) << std::hex << rva;
        }
    }
}

// .late covers 0x3000-0x3FFF and lies wholly inside .wide, 0x1000-0x4FFF. It comes first in the
// table though its address is higher, so a lookup that favoured the lower start would fail here.
TEST(SectionLookup, FirstSectionInTableOrderWinsWhereSectionsOverlap) {
    CPeBuilder builder;
    builder.AddSection({.m_strName = ".late",
                        .m_dwVirtualAddress = 0x3000,
                        .m_dwVirtualSize = 0x1000,
                        .m_dwPointerToRawData = 0x30000,
                        .m_dwSizeOfRawData = 0});
    builder.AddSection({.m_strName = ".wide",
                        .m_dwVirtualAddress = 0x1000,
                        .m_dwVirtualSize = 0x4000,
                        .m_dwPointerToRawData = 0x10000,
                        .m_dwSizeOfRawData = 0});
    const ByteVector bytes = builder.SetSizeOfImage(0x8000).Build();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(image.GetSectionNameOfRva(0x2FFF), ".wide");
    EXPECT_EQ(image.GetSectionNameOfRva(0x3000), ".late");
    // 0x3010 - 0x3000 + 0x30000. The raw size of 0 does not matter: the virtual size sets the
    // extent.
    EXPECT_EQ(image.RvaToOffset(0x3010), 0x30010u);
    EXPECT_EQ(image.GetSectionNameOfRva(0x4000), ".wide");
    // Past the end of .late the answer falls back to .wide: 0x4000 - 0x1000 + 0x10000.
    EXPECT_EQ(image.RvaToOffset(0x4000), 0x13000u);
    EXPECT_EQ(image.GetSectionNameOfRva(0x5000), "UnKnown");
    // 0x5000 is the first address past .wide; an RVA in no section comes back unchanged as its own
    // offset.
    EXPECT_EQ(image.RvaToOffset(0x5000), 0x5000u);
    // A later load answers from its own table.
    const ByteVector empty = CPeBuilder().Build();
    // The same image object is loaded again, now with no sections added. Ranges kept from the
    // first load would still give .late and 0x30010.
    ASSERT_EQ(image.LoadFileBytes(empty.data(), empty.size()), 0);
    EXPECT_EQ(image.GetSectionNameOfRva(0x3000), "UnKnown");
    EXPECT_EQ(image.RvaToOffset(0x3010), 0x3010u);
}
} // namespace
