#include "image/PeImage.h"

#include "PeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
CSectionSpec Section(const char* pszName, std::uint32_t dwVa, std::uint32_t dwVirtualSize,
                     std::uint32_t dwRawSize = 0x200) {
    CSectionSpec section;
    section.m_strName = pszName;
    section.m_dwVirtualAddress = dwVa;
    section.m_dwVirtualSize = dwVirtualSize;
    section.m_data = ByteVector(dwRawSize, 0x11);
    return section;
}

// ASSERT_EQ needs a void function and leaves only this helper, so a test continues after a failed
// load. The bytes die on return, so the tests rely on the image not pointing into them.
void Load(CPeImage& image, const CPeBuilder& builder) {
    ByteVector bytes = builder.Build();
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
}
} // namespace

TEST(HeaderAccess, HeaderPositionsFollowLfanew) {
    CPeBuilder builder;
    builder.AddSection(Section(".text", 0x1000, 0x100));
    CPeImage image;
    Load(image, builder);
    EXPECT_EQ(image.GetDosHeader(), 0u);
    // The NT headers start at 0x80. The 4-byte signature leads to 0x84, the 20-byte file header to
    // 0x98, and the 224-byte optional header to the section table at 0x178.
    EXPECT_EQ(image.GetNtHeaders(), 0x80u);
    EXPECT_EQ(image.GetFileHeader(), 0x84u);
    EXPECT_EQ(image.GetOptionalHeader(), 0x98u);
    EXPECT_EQ(image.GetSectionAt(0), 0x178u);
    EXPECT_EQ(image.GetSectionCount(), 1);
}

TEST(HeaderAccess, EmptyImageGivesEmptyResults) {
    CPeImage image;
    std::vector<std::uint32_t> sections;
    std::vector<std::string> names{"kept"};
    EXPECT_FALSE(image.GetDosHeader());
    EXPECT_FALSE(image.GetNtHeaders());
    EXPECT_FALSE(image.GetSectionAt(0));
    // -1 means that no image is loaded, unlike 0 for an image without sections. On -1 the caller's
    // list keeps its contents, as "kept" shows.
    EXPECT_EQ(image.GetSectionCount(), -1);
    EXPECT_EQ(image.GetSectionList(sections), -1);
    EXPECT_EQ(image.GetSectionNames(names), -1);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_EQ(image.RvaToOffset(0x1234), 0u);
    EXPECT_EQ(image.GetSectionNameOfRva(0x1000), "UnKnown");
    EXPECT_EQ(image.IsPtrInImage(0), 0);
}

TEST(HeaderAccess, RvaTranslationAndSectionNames) {
    CPeBuilder builder;
    builder.AddSection(Section(".text", 0x1000, 0x800));
    builder.AddSection(Section("empty", 0x2000, 0));      // VirtualSize 0 holds nothing
    builder.AddSection(Section("first", 0x3000, 0x1000)); // overlaps the next one
    builder.AddSection(Section("second", 0x3800, 0x1000));
    CPeImage image;
    Load(image, builder);
    const std::vector<std::uint32_t>& raw = builder.Layout().m_rawDataOffsets;

    struct Case {
        std::uint32_t dwRva;
        std::uint32_t dwOffset;
        const char* pszName;
    };
    // A section reaches from its address up to, but not including, address plus VirtualSize:
    // 0x17FF is in .text, 0x1800 is not. The raw size of 0x200 does not limit this, so 0x17FF maps
    // to raw[0] + 0x7FF. 0x4100 is past the end of "first" and maps through "second", 0x900 after
    // 0x3800.
    const Case cases[] = {
        {0x0100, 0x0100, "UnKnown"}, // inside the headers: kept as is
        {0x1000, raw[0], ".text"},          {0x17FF, raw[0] + 0x7FF, ".text"},
        {0x1800, 0x1800, "UnKnown"},        {0x2000, 0x2000, "UnKnown"},
        {0x3900, raw[2] + 0x900, "first"}, // the first in the table wins
        {0x4100, raw[3] + 0x900, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwRva);
        EXPECT_EQ(image.RvaToOffset(c.dwRva), c.dwOffset);
        EXPECT_EQ(image.GetSectionNameOfRva(c.dwRva), c.pszName);
    }
}

TEST(HeaderAccess, NoSectionsTranslatesEveryRvaToItself) {
    CPeBuilder builder;
    CPeImage image;
    Load(image, builder);
    std::vector<std::uint32_t> sections{1, 2};
    EXPECT_EQ(image.GetSectionList(sections), 0);
    // A successful call with no sections clears what the list held before.
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(image.RvaToOffset(0x5000), 0x5000u);
    EXPECT_EQ(image.GetSectionNameOfRva(0x5000), "UnKnown");
}

TEST(HeaderAccess, SectionListStopsAfterAnEmptyHeaderButIndexAndSearchDoNot) {
    CPeBuilder builder;
    builder.AddSection(Section("one", 0x1000, 0x100));
    builder.AddSection(Section("two", 0x2000, 0x100));
    builder.AddSection(Section("three", 0x3000, 0x100));
    builder.AddSection(Section("four", 0x4000, 0x100));
    builder.AddSection(Section("five", 0x5000, 0x100));
    // The third header: VirtualAddress 0 and PointerToRawData 0.
    std::uint32_t third = builder.Layout().m_dwSectionTableOffset + 2 * 40;
    builder.PokeU32(third + 12, 0).PokeU32(third + 20, 0);
    CPeImage image;
    Load(image, builder);

    std::vector<std::string> names;
    // The empty header itself is still listed, and the walk ends after it. Access by index and the
    // search by RVA go on to the fifth header, at third + 80.
    EXPECT_EQ(image.GetSectionNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(image.GetSectionAt(4), third + 80);
    EXPECT_FALSE(image.GetSectionAt(5));
    EXPECT_FALSE(image.GetSectionAt(-1));
    EXPECT_EQ(image.GetSectionNameOfRva(0x5010), "five");
}

TEST(HeaderAccess, EightCharacterNamesComeOutWhole) {
    CPeBuilder builder;
    builder.AddSection(Section("ABCDEFGH", 0x1000, 0x100));
    builder.AddSection(Section("abc", 0x2000, 0x100));
    CPeImage image;
    Load(image, builder);
    std::vector<std::string> names;
    ASSERT_EQ(image.GetSectionNames(names), 2);
    // Eight characters fill the name field without a terminating zero, so reading must stop at the
    // field's end.
    EXPECT_EQ(names[0], "ABCDEFGH");
    EXPECT_EQ(names[1], "abc");
}

// PE32 keeps its table 224 bytes into the optional header, whatever
// SizeOfOptionalHeader says; PE32+ has it where the system finds it,
// SizeOfOptionalHeader bytes in, even when that is less than the header's 240.
TEST(HeaderAccess, SectionTableOfEachOptionalHeaderForm) {
    struct Case {
        bool bPe32Plus;
        std::uint16_t wSizeOfOptionalHeader;
        std::uint32_t dwTable;
    };
    for (const Case& c : {Case{false, 240, 0x178}, Case{false, 0x60, 0x178}, Case{true, 240, 0x188},
                          Case{true, 224, 0x178}, Case{true, 200, 0x160}}) {
        SCOPED_TRACE(c.wSizeOfOptionalHeader);
        CPeBuilder builder;
        if (c.bPe32Plus)
            builder.SetPe32Plus();
        builder.AddSection(Section(".text", 0x1000, 0x100));
        builder.SetSizeOfOptionalHeader(c.wSizeOfOptionalHeader);
        CPeImage image;
        Load(image, builder);
        EXPECT_EQ(IsPe32Plus(image.Reader()), c.bPe32Plus);
        EXPECT_EQ(image.GetSectionAt(0), c.dwTable);
        std::vector<std::string> names;
        EXPECT_EQ(image.GetSectionNames(names), 1);
        EXPECT_EQ(names[0], ".text");
        EXPECT_EQ(image.RvaToOffset(0x1010), 0x210u);
        EXPECT_EQ(image.GetSectionNameOfRva(0x1010), ".text");
    }
}

// The data directories lie 112 bytes into a PE32+ optional header, all 16 of
// them whatever NumberOfRvaAndSizes says.
TEST(HeaderAccess, Pe32PlusDataDirectories) {
    for (std::uint32_t dwCount : {16u, 2u, 0u}) {
        SCOPED_TRACE(dwCount);
        CPeBuilder builder;
        builder.SetPe32Plus().SetNumberOfRvaAndSizes(dwCount);
        builder.AddSection(Section(".data", 0x1000, 0x100));
        builder.SetDataDirectory(0, 0x1000, 0x28).SetDataDirectory(9, 0x1040, 0x28);
        CPeImage image;
        Load(image, builder);
        EXPECT_EQ(GetDataDirectoryArray(image.Reader()), 0x98u + 112u);
        EXPECT_EQ(image.GetExportDirectory(), 0x1000u);
        EXPECT_EQ(GetDataDirectory(image.Reader(), 9), 0x1040u);
    }
}

TEST(HeaderAccess, IsPtrInImageRoundsUpToSectionAlignment) {
    struct Case {
        std::uint32_t dwAlignment;
        std::uint64_t qwLastInside;
    };
    // 0x1234 rounded up to a multiple of 0x1000 is 0x2000, so 0x1FFF is the last position inside.
    // Alignment 0 means no rounding, which leaves 0x1233.
    for (const Case& c : {Case{0x1000, 0x1FFF}, Case{0, 0x1233}}) {
        SCOPED_TRACE(c.dwAlignment);
        CPeBuilder builder;
        builder.SetSizeOfImage(0x1234);
        // Offset 32 in the optional header is SectionAlignment.
        builder.SetOptionalHeaderU32(32, c.dwAlignment);
        CPeImage image;
        Load(image, builder);
        EXPECT_EQ(image.IsPtrInImage(0), 1);
        EXPECT_EQ(image.IsPtrInImage(c.qwLastInside), 1);
        EXPECT_EQ(image.IsPtrInImage(c.qwLastInside + 1), 0);
    }
}
