#include "cmn/oxl_CommandLine.h"
#include "cmn/oxl_Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
class CapturedLog : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const std::string& strLine) { m_lines.push_back(strLine); });
    }
    void TearDown() override { SetLogSink(nullptr); }
    std::vector<std::string> m_lines;
};
} // namespace

TEST_F(CapturedLog, ErrorLineNamesSourceAndLineWithoutLineEnd) {
    EXPECT_EQ(LogError("PeListCtrl", 166, "错误的标志！ nVar : %d", 12), 0);
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0], "*** Error ***  PeListCtrl(166): 错误的标志！ nVar : 12");
}

TEST_F(CapturedLog, TraceIsTheBareMessageCutAt1023Characters) {
    std::string strLong(1500, 'x');
    LogTrace("%s", strLong.c_str());
    LogTrace("FilePath %s", "a.dll");
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[0], std::string(1023, 'x'));
    EXPECT_EQ(m_lines[1], "FilePath a.dll");
}

TEST_F(CapturedLog, ErrorLineWithHugeSourcePathIsCutNotOverrun) {
    std::string strPath(4000, 'p');
    LogError(strPath.c_str(), 1, "m");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].size(), 2047u);
    EXPECT_EQ(m_lines[0].rfind("*** Error ***  pppp", 0), 0u);
}

TEST(CommandLine, ServesTheKeptArgumentsWithTheBufferRules) {
    const char* argv[] = {"./lumvex", "/tmp/a b.dll", "extra"};
    SetCmdArgs(3, argv);
    EXPECT_EQ(GetCmdArgCount(), 3);

    char szBuffer[260] = {};
    EXPECT_EQ(GetCmdArg(0, szBuffer, sizeof szBuffer), 0);
    EXPECT_STREQ(szBuffer, "./lumvex");
    EXPECT_EQ(GetCmdArg(1, szBuffer, sizeof szBuffer), 0);
    EXPECT_STREQ(szBuffer, "/tmp/a b.dll");

    std::strcpy(szBuffer, "untouched");
    EXPECT_EQ(GetCmdArg(3, szBuffer, sizeof szBuffer), -3);
    EXPECT_STREQ(szBuffer, "untouched");
    EXPECT_EQ(GetCmdArg(-1, szBuffer, sizeof szBuffer), -1);
    EXPECT_EQ(GetCmdArg(0, nullptr, 10), -1);
    EXPECT_EQ(GetCmdArg(0, szBuffer, 0), -1);
}

TEST(CommandLine, TooLongArgumentIsCutAndTerminated) {
    const char* argv[] = {"/usr/local/bin/lumvex"};
    SetCmdArgs(1, argv);
    char szBuffer[8];
    std::memset(szBuffer, 'z', sizeof szBuffer);
    EXPECT_EQ(GetCmdArg(0, szBuffer, sizeof szBuffer), 0);
    EXPECT_STREQ(szBuffer, "/usr/lo");
}
