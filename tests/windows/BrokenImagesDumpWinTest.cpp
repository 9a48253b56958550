// Every broken image of the table through lumvex-dump.exe --all --json in a
// job object: the tool must end by itself, in time, with 0 for a file it loads
// and 2 for one it refuses, and within 1 GiB of resident memory where the
// system reports it. The job's commit limit leaves room for a 4 GiB buffer,
// which Windows commits whole though it touches only the copied pages.

#include "AddressSpace.h"
#include "BrokenImages.h"
#include "HangLimit.h"
#include "JobRun.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {
constexpr std::size_t kMaxResidentBytes = std::size_t{1} << 30;
constexpr std::size_t kCommitLimit =
    sizeof(void*) == 8 ? std::size_t{6} << 30 : std::size_t{3} << 30;
int ExpectedLoad(const CBrokenImage& image) {
    return image.m_nLoad == 0 && !FitsAddressSpace(image.Bytes()) ? -2 : image.m_nLoad;
}

class BrokenImagesDumpWinTest : public ::testing::TestWithParam<CBrokenImage> {};

TEST_P(BrokenImagesDumpWinTest, EndsInTimeWithinMemoryAndReportsTheLoad) {
    CTempFile file(GetParam().Bytes(), ".exe");
    const CJobRun run = RunInJob(LUMVEX_DUMP_EXE, {file.Path(), "--all", "--json"},
                                 kHangLimitSeconds, kCommitLimit);
    ASSERT_TRUE(run.m_bStarted) << "error " << run.m_dwStartError;
    ASSERT_FALSE(run.m_bTimedOut) << "still running after " << kHangLimitSeconds << " s";
    const int nLoad = ExpectedLoad(GetParam());
    EXPECT_EQ(run.m_dwExitCode, nLoad == 0 ? 0u : 2u);
    // Windows reports the peak of a finished process; Wine mostly reports 0,
    // and there the job's limit alone stands between a runaway list and the
    // machine.
    EXPECT_LT(run.m_cbPeakResident, kMaxResidentBytes);
    const nlohmann::json value = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(value.is_discarded()) << run.m_strOut.substr(0, 200);
    EXPECT_EQ(value["load"], nLoad);
}

INSTANTIATE_TEST_SUITE_P(BrokenImages, BrokenImagesDumpWinTest, ::testing::ValuesIn(BrokenImages()),
                         [](const ::testing::TestParamInfo<CBrokenImage>& caseInfo) {
                             return caseInfo.param.m_strName;
                         });
} // namespace
