// Both Windows programs are large-address-aware, so the 32-bit ones have
// 4 GiB of address space under 64-bit Windows (and Wine) instead of 2 GiB:
// an image of 1 GiB loads there, and one its address space cannot hold is
// refused with -2 as before.

#include "FileBytes.h"
#include "HangLimit.h"
#include "JobRun.h"
#include "PeBuilder.h"
#include "PeLayout.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {
constexpr std::uint16_t kLargeAddressAware = 0x0020; // IMAGE_FILE_LARGE_ADDRESS_AWARE
constexpr bool k32Bit = sizeof(void*) < 8;

TEST(LargeAddressAware, BothProgramsSayItInTheirFileHeader) {
    using namespace pe_layout;
    for (const char* pszExe : {LUMVEX_DUMP_EXE, LUMVEX_VIEWER_EXE}) {
        SCOPED_TRACE(pszExe);
        const ByteVector bytes = ReadFileBytes(pszExe);
        ASSERT_GT(bytes.size(), 0x200u);
        const std::uint32_t dwLfanew = GetU32(bytes, kLfanewOffset);
        const std::uint16_t wCharacteristics =
            GetU16(bytes, dwLfanew + kFileHeaderOffset + file_header::kCharacteristics);
        EXPECT_EQ(wCharacteristics & kLargeAddressAware, kLargeAddressAware);
    }
}

struct CLargeImage {
    const char* pszName;
    std::uint32_t dwSizeOfImage;
    int nLoad32; // in the 32-bit program
    int nLoad64;
};

class LargeImageLoad : public testing::TestWithParam<CLargeImage> {};

TEST_P(LargeImageLoad, LoadsWhatTheAddressSpaceHolds) {
    CPeBuilder builder;
    builder.SetSizeOfImage(GetParam().dwSizeOfImage);
    CTempFile file(builder.Build(), ".exe");
    // The buffer is committed whole though only the headers are touched.
    constexpr std::size_t kCommitLimit = std::size_t{6} << 30;
    const CJobRun run = RunInJob(LUMVEX_DUMP_EXE, {file.Path(), "--all", "--json"},
                                 kHangLimitSeconds, kCommitLimit);
    ASSERT_TRUE(run.m_bStarted) << "error " << run.m_dwStartError;
    ASSERT_FALSE(run.m_bTimedOut);
    const int nLoad = k32Bit ? GetParam().nLoad32 : GetParam().nLoad64;
    EXPECT_EQ(run.m_dwExitCode, nLoad == 0 ? 0u : 2u);
    const nlohmann::json value = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(value.is_discarded()) << run.m_strOut.substr(0, 200);
    EXPECT_EQ(value["load"], nLoad);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeImageLoad,
                         // Started by another program, a 32-bit one without the
                         // flag may still find 1 GiB free; 1.5 GiB it never does.
                         testing::Values(CLargeImage{"OneGiB", 0x40000000, 0, 0},
                                         CLargeImage{"OneAndAHalfGiB", 0x60000000, 0, 0},
                                         CLargeImage{"ThreeGiB", 0xC0000000, -2, 0}),
                         [](const testing::TestParamInfo<CLargeImage>& caseInfo) {
                             return std::string(caseInfo.param.pszName);
                         });
} // namespace
