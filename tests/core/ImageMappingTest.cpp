// What the loader lays out where the system's image mapping and the views
// read the headers differently.

#include "MappedImages.h"

#include "image/PeImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace mapped_images;

namespace {
// A failed ASSERT leaves this helper but not the test that called it.
void Load(CPeImage& image, const ByteVector& bytes) {
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
}

// Every byte of the buffer: the file's first cbFile bytes, then zeros.
void ExpectFileThenZeros(const CPeImage& image, const ByteVector& file, std::size_t cbFile) {
    // Without this check a buffer smaller than cbFile would make the subtraction below wrap round
    // and the comparison read past the buffer. The caller must pass a cbFile no larger than the
    // file.
    ASSERT_GE(image.GetSize(), cbFile);
    EXPECT_EQ(0, std::memcmp(image.GetBase(), file.data(), cbFile));
    const std::vector<std::uint8_t> zeros(image.GetSize() - cbFile, 0);
    EXPECT_EQ(0, std::memcmp(image.GetBase() + cbFile, zeros.data(), zeros.size()));
}

// The parameter is the SizeOfOptionalHeader written into the file.
class SectionTableOfTheSystem : public testing::TestWithParam<std::uint16_t> {};

// The file carries two section tables. The loader places the section of one, so its bytes appear
// at kMappedRva, while GetSectionNames lists the other, whose single entry is ".views". The two
// must not be merged.
TEST_P(SectionTableOfTheSystem, PlacesItsSectionsWhileTheViewsKeepTheirs) {
    CPeImage image;
    Load(image, SectionTableAfterOptionalHeader(GetParam()).Build());
    const CImageReader& reader = image.Reader();
    EXPECT_EQ(reader.U8(kMappedRva), kMappedByte);
    EXPECT_EQ(reader.U8(kMappedRva + kMappedSize - 1), kMappedByte);
    // One byte past the mapped data the page goes on with zeros.
    EXPECT_EQ(reader.U8(kMappedRva + kMappedSize), 0u);
    EXPECT_EQ(reader.U8(kViewsSectionRva), 0u); // its data are not in the file
    std::vector<std::string> names;
    EXPECT_EQ(image.GetSectionNames(names), 1);
    EXPECT_EQ(names, std::vector<std::string>{".views"});
}

INSTANTIATE_TEST_SUITE_P(SizeOfOptionalHeader, SectionTableOfTheSystem,
                         testing::Values(0, 600, 620),
                         [](const testing::TestParamInfo<std::uint16_t>& testInfo) {
                             // Test names may hold letters and digits, so 600 becomes "Size600".
                             return "Size" + std::to_string(testInfo.param);
                         });

TEST(HeadersPastTheFile, ReadAsZerosUpToTheBuffersEnd) {
    for (std::uint32_t cbCut : {0x100u, 0x178u}) {
        SCOPED_TRACE(cbCut);
        const ByteVector file = HeadersCutAt(cbCut).Build();
        CPeImage image;
        Load(image, file);
        // The buffer's size follows the header's SizeOfImage, not the file's length of 0x100 or
        // 0x178 bytes.
        EXPECT_EQ(image.GetSize(), 0x2000u);
        ExpectFileThenZeros(image, file, cbCut);
    }
}

TEST(HeadersPastTheFile, TinyImageShowsItsHeadersPastSizeOfImage) {
    const ByteVector file = TinyImage(46).Build();
    ASSERT_EQ(file.size(), kTinyFileSize);
    CPeImage image;
    Load(image, file);
    // A SizeOfImage of 46 is rounded up to one page, which leaves room for the whole file.
    EXPECT_EQ(image.GetSize(), 0x1000u);
    ExpectFileThenZeros(image, file, kTinyFileSize);
    // An ASSERT, because the next check dereferences the optional.
    ASSERT_EQ(image.GetOptionalHeader(), 4u + pe_layout::kOptionalHeaderOffset);
    EXPECT_EQ(
        image.Reader().U32(*image.GetOptionalHeader() + pe_layout::optional_header::kSizeOfImage),
        46u);
    EXPECT_EQ(image.GetSectionCount(), 0);
}

// bFlat is the expected outcome: the file copied to offset 0 as it stands, without placing
// sections at their RVAs.
struct AlignmentCase {
    const char* pszName;
    std::uint32_t dwSectionAlignment;
    std::uint32_t dwFileAlignment;
    bool bFlat;
};

class ImageAlignment : public testing::TestWithParam<AlignmentCase> {};

TEST_P(ImageAlignment, BelowThePageAndEqualMapsTheFileFlat) {
    const AlignmentCase& c = GetParam();
    const ByteVector file = AlignedImage(c.dwSectionAlignment, c.dwFileAlignment).Build();
    CPeImage image;
    Load(image, file);
    const CImageReader& reader = image.Reader();
    // In a flat image the section's bytes stay at their raw offset and its RVA reads as zero. In a
    // laid-out image it is the other way round, so each branch checks both places.
    if (c.bFlat) {
        ExpectFileThenZeros(image, file, file.size());
        EXPECT_EQ(reader.U8(kMappedRawOffset), kMappedByte);
        EXPECT_EQ(reader.U8(kMappedRva), 0u);
    } else {
        EXPECT_EQ(reader.U8(kMappedRva), kMappedByte);
        EXPECT_EQ(reader.U8(kMappedRawOffset), 0u);
    }
}

// Both conditions are needed for a flat image. 0x200 over 0x100 is below the page size but
// unequal, and 0x1000 over 0x1000 is equal but not below it, so neither is flat.
INSTANTIATE_TEST_SUITE_P(Cases, ImageAlignment,
                         testing::Values(AlignmentCase{"Four", 4, 4, true},
                                         AlignmentCase{"Sector", 0x200, 0x200, true},
                                         AlignmentCase{"SectorOverHalf", 0x200, 0x100, false},
                                         AlignmentCase{"Page", 0x1000, 0x1000, false}),
                         [](const testing::TestParamInfo<AlignmentCase>& testInfo) {
                             return testInfo.param.pszName;
                         });

TEST(ImageBuffer, CoversSizeOfImageInWholePages) {
    // Rounding goes up to the next multiple of 0x1000: 0x1001 gives 0x2000, while 0x1000 stays.
    // 0xFFFFFFFF gives 0x100000000, which no longer fits in 32 bits, hence the 64-bit cbBuffer.
    const struct {
        std::uint32_t dwSizeOfImage;
        std::uint64_t cbBuffer;
    } cases[] = {{0x100, 0x1000}, {0x1000, 0x1000}, {0x1001, 0x2000}, {0xFFFFFFFF, 0x100000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwSizeOfImage);
        CPeImage image;
        if (c.cbBuffer > std::numeric_limits<std::size_t>::max()) {
            // No 32-bit address space holds the buffer: the loader refuses it.
            const ByteVector bytes = CPeBuilder().SetSizeOfImage(c.dwSizeOfImage).Build();
            EXPECT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), -2);
            continue;
        }
        Load(image, CPeBuilder().SetSizeOfImage(c.dwSizeOfImage).Build());
        EXPECT_EQ(image.GetSize(), c.cbBuffer);
        // The last byte of the rounded size can be read and the next one has no value.
        EXPECT_EQ(image.Reader().U8(c.cbBuffer - 1), 0u);
        EXPECT_FALSE(image.Reader().U8(c.cbBuffer).has_value());
    }
}

// A section may claim more raw data than the file holds, as long as the bytes actually copied are
// there. The copy stops at the section's extent or at the end of the image.
TEST(SectionRawData, PastTheFileCopiesAsMuchAsTheSectionCovers) {
    CPeImage image;
    Load(image, RawDataPastTheFile(RawDataClaim::FirstCutByItsExtent).Build());
    // The first section's extent is a page: the next section's raw data fill it.
    EXPECT_EQ(image.Reader().U8(0x11FF), 0x11u);
    // The first section's own 0x200 bytes end at 0x11FF. The copy runs on through the file to the
    // end of the page and so picks up the 0x22 bytes stored behind them.
    EXPECT_EQ(image.Reader().U8(0x1200), 0x22u);
    EXPECT_EQ(image.Reader().U8(0x1FFF), 0x22u);

    // This load replaces the image from the first half of the test.
    Load(image, RawDataPastTheFile(RawDataClaim::SecondCutByTheImage).Build());
    EXPECT_EQ(image.GetSize(), 0x3000u);
    // The last byte of the image is still section data: the copy was cut by the image's end, not
    // before it.
    EXPECT_EQ(image.Reader().U8(0x2FFF), 0x22u);
}
} // namespace
