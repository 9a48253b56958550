/*
 * Checks the text that LogTrace and LogError produce, through an in-memory sink and on the real
 * standard error, and how GetCmdArg copies out the arguments given to SetCmdArgs. Sink and
 * arguments outlive a single call, so the fixture sets and removes the sink around each test, and
 * each command-line test calls SetCmdArgs before reading.
 */
#include "cmn/oxl_CommandLine.h"
#include "cmn/oxl_Log.h"

#include "FileBytes.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
class CapturedLog : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const std::string& strLine) { m_lines.push_back(strLine); });
    }
    // The sink captures this fixture's address, so it must be gone before the fixture is
    // destroyed.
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
    // The whole line has its own limit of 2047 characters, apart from the 1023 for a trace
    // message.
    EXPECT_EQ(m_lines[0].size(), 2047u);
    EXPECT_EQ(m_lines[0].rfind("*** Error ***  pppp", 0), 0u);
}

#ifndef _WIN32
// Standard error is what a terminal or a redirected file shows: one line each.
// (On Windows the log goes to the debugger output, a line per call.)
TEST(LogOnStandardError, EndsEveryLineThatLacksALineEnd) {
    CTempDir dir;
    const std::string strFile = dir.FilePath("stderr.txt");
    // Flushing before the switch sends earlier output to the old target; the flush after the log
    // calls puts their text into the file before descriptor 2 is restored.
    std::fflush(stderr);
    const int fdSaved = dup(STDERR_FILENO);
    const int fdFile = open(strFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fdSaved, 0);
    ASSERT_GE(fdFile, 0);
    dup2(fdFile, STDERR_FILENO);
    close(fdFile);

    LogTrace("Root DIr : %s", "/opt/lumvex/");
    // This message brings its own line end and must not get a second one, while the empty trace
    // below still yields a line.
    LogError("cmn/oxl_CommandLine", 25, "CommandLineToArgvW failed\n");
    LogTrace("FilePath %s", "a.dll");
    LogTrace("%s", "");

    std::fflush(stderr);
    dup2(fdSaved, STDERR_FILENO);
    close(fdSaved);
    const ByteVector bytes = ReadFileBytes(strFile);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Root DIr : /opt/lumvex/\n"
                                                       "*** Error ***  cmn/oxl_CommandLine(25): "
                                                       "CommandLineToArgvW failed\n"
                                                       "FilePath a.dll\n"
                                                       "\n");
}
#endif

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
    // Index 3 is the first past the three arguments and gives -3 with the buffer untouched; a
    // negative index, a null buffer or a zero size gives -1.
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
    // The 'z' filling would expose a missing terminator. Eight bytes hold the seven characters
    // "/usr/lo" and the zero, and the cut still counts as success.
    std::memset(szBuffer, 'z', sizeof szBuffer);
    EXPECT_EQ(GetCmdArg(0, szBuffer, sizeof szBuffer), 0);
    EXPECT_STREQ(szBuffer, "/usr/lo");
}
