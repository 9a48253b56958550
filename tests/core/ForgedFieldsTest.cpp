// Forged fields that once broke the core, each with the exact result it must
// give. The broken-image table runs them too; these pin the values down.

#include "PeBuilder.h"
#include "TestNames.h"

#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
struct EntryCountCase {
    std::uint32_t dwSizeOfBlock;
    std::int32_t nEntryCount;
};

class RelocationEntryCountAtTheSignEdge : public testing::TestWithParam<EntryCountCase> {};

// SizeOfBlock - 8 read as a signed 32-bit number, halved toward zero. Around
// 0x80000000 a signed subtraction would overflow; the unsigned one wraps.
TEST_P(RelocationEntryCountAtTheSignEdge, IsTheDifferenceReadAsSigned) {
    const EntryCountCase& testCase = GetParam();
    CPeBuilder builder;
    builder.AddRelocationSection(0x1000, {{0x2000, {0x3000, 0x3004}, testCase.dwSizeOfBlock}});
    const ByteVector bytes = builder.Build();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(image.GetRelocationEntryCount(image.GetRelocationBlock(0)), testCase.nEntryCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelocationEntryCountAtTheSignEdge,
                         testing::Values(EntryCountCase{0x7FFFFFFF, 0x3FFFFFFB},
                                         EntryCountCase{0x80000000, 0x3FFFFFFC},
                                         EntryCountCase{0x80000007, 0x3FFFFFFF},
                                         EntryCountCase{0x80000008, -0x40000000},
                                         EntryCountCase{0xFFFFFFFF, -4}),
                         [](const testing::TestParamInfo<EntryCountCase>& paramInfo) {
                             return "SizeOfBlock" + HexName(paramInfo.param.dwSizeOfBlock);
                         });
TEST(RelocationEntriesOfAForgedBlock, AreCutAtTheEntryLimitInAnImageOf4GiB) {
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    // The buffer would hold a billion entries behind the block; a page needs a few thousand.
    CPeBuilder builder;
    builder.AddRelocationSection(0x1000, {{0x2000, {0x3000, 0x3004}, 0x7FFFFFFF}});
    const ByteVector bytes = builder.SetSizeOfImage(0xFFFFFFFF).Build();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(bytes.data(), bytes.size()), 0);
    ImagePos block = image.GetRelocationBlock(0);
    std::vector<std::uint16_t> offsets;
    std::vector<std::uint16_t> types;
    EXPECT_EQ(image.SplitRelocationEntries(block, offsets, types),
              static_cast<std::int32_t>(walk_limits::kMaxRelocationEntries));
    ASSERT_EQ(offsets.size(), walk_limits::kMaxRelocationEntries);
    ASSERT_EQ(types.size(), walk_limits::kMaxRelocationEntries);
    EXPECT_EQ(offsets[1], 0x004);
    EXPECT_EQ(types[1], 3);
    // The count the block claims is still what its view shows.
    EXPECT_EQ(image.GetRelocationEntryCount(block), 0x3FFFFFFB);
}
} // namespace
