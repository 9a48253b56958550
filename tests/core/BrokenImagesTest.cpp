// Every broken image of the table, loaded and rendered in a child process of
// its own: the child must end by itself, in time, without a signal or a
// sanitizer report, and with its peak resident memory under 1 GiB.

#include "BrokenImages.h"
#include "ChildProcess.h"
#include "HangLimit.h"
#include "RenderAll.h"

#include "cmn/oxl_Log.h"
#include "image/PeImage.h"
#include "image/WalkLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
struct CRenderRun : CChildEnd {
    bool m_bSummaryRead = false;
    CRenderSummary m_summary;
};

bool ReadAll(int fd, void* pBuffer, std::size_t cb) {
    auto* pBytes = static_cast<unsigned char*>(pBuffer);
    while (cb > 0) {
        ssize_t got = read(fd, pBytes, cb);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        pBytes += got;
        cb -= static_cast<std::size_t>(got);
    }
    return true;
}

CRenderRun RenderInChild(const CBrokenImage& image) {
    CRenderRun run;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    const ByteVector& bytes = image.Bytes(); // made here, so the child's time is its own
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(kHangLimitSeconds);
        SetLogSink([](const std::string&) {});
        // Every list is shown; sorting and searching one of them is enough here.
        const CRenderSummary summary =
            RenderAll(bytes.data(), bytes.size(), ListLogicRuns::OneList);
        const bool bWritten = write(fds[1], &summary, sizeof summary) == sizeof summary;
        _exit(bWritten ? 0 : 3);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    run.m_bSummaryRead = ReadAll(fds[0], &run.m_summary, sizeof run.m_summary);
    close(fds[0]);
    static_cast<CChildEnd&>(run) = WaitForChild(pid);
    return run;
}

class BrokenImageRender : public testing::TestWithParam<CBrokenImage> {};

TEST_P(BrokenImageRender, EndsByItselfWithinMemoryAndLoadsAsExpected) {
    const CBrokenImage& image = GetParam();
    const CRenderRun run = RenderInChild(image);
    ASSERT_TRUE(run.m_bExited) << DescribeSignal(run);
    // A sanitizer that reports ends the child with a non-zero code.
    ASSERT_EQ(run.m_nExit, 0);
    EXPECT_LT(run.m_nMaxResidentKiB, kMaxChildResidentKiB);
    ASSERT_TRUE(run.m_bSummaryRead);
    EXPECT_EQ(run.m_summary.m_nLoad, image.m_nLoad);
    if (image.m_nLoad == 0) {
        // At least the headers' nodes and views exist for any loaded image.
        EXPECT_GE(run.m_summary.m_nTreeNodes, 6);
        EXPECT_GE(run.m_summary.m_nLists, 5);
    } else {
        EXPECT_EQ(run.m_summary.m_nTreeNodes, 0);
        EXPECT_EQ(run.m_summary.m_nLists, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageRender, testing::ValuesIn(BrokenImages()),
                         [](const testing::TestParamInfo<CBrokenImage>& paramInfo) {
                             return paramInfo.param.m_strName;
                         });

const CBrokenImage& FindImage(const std::string& strName) {
    for (const CBrokenImage& image : BrokenImages())
        if (image.m_strName == strName)
            return image;
    throw std::out_of_range(strName);
}

TEST(BrokenImageLimits, ForgedExportCountsAreCutAtTheFunctionLimit) {
    // Zeros in a 4 GiB image would make 2^32 rows; the list stops at the most
    // functions that 16-bit name ordinals can reach.
    SetLogSink([](const std::string&) {});
    const CBrokenImage& image = FindImage("ExportCountsMaxInImageOf4GiB");
    const CRenderSummary summary = RenderAll(image.Bytes().data(), image.Bytes().size());
    SetLogSink(nullptr);
    ASSERT_EQ(summary.m_nLoad, 0);
    // And one row more that says so.
    EXPECT_EQ(summary.m_nMostRows, static_cast<int>(walk_limits::kMaxExportFunctions) + 1);
}
TEST(BrokenImageLimits, DescriptorArrayLongerThanTheLimitIsCutThere) {
    const CBrokenImage& image = FindImage("ImportDescriptorsPastTheLimit");
    CPeImage peImage;
    ASSERT_EQ(peImage.LoadFileBytes(image.Bytes().data(), image.Bytes().size()), 0);
    ImportDescriptorList descriptors;
    EXPECT_EQ(peImage.GetImportDescriptors(descriptors),
              static_cast<std::int32_t>(walk_limits::kMaxImportDescriptors));
    EXPECT_TRUE(peImage.GetImportDescriptor(walk_limits::kMaxImportDescriptors - 1).has_value());
    EXPECT_FALSE(peImage.GetImportDescriptor(walk_limits::kMaxImportDescriptors).has_value());
}
} // namespace
