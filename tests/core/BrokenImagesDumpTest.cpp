// Every broken image of the table through lumvex-dump --all, as text and as
// JSON: the tool must exit by itself, with 0 for a file it loads and 2 for one
// it refuses, never by a signal, in time and within 1 GiB of resident memory.

#include "BrokenImages.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Far above what the slowest case needs under the sanitizers on a slow machine;
// a tool still running then is taken as hung. The alarm outlives exec.
constexpr unsigned kToolSeconds = 60;
constexpr long kMaxResidentKiB = 1024L * 1024L;
constexpr int kExitLoaded = 0;
constexpr int kExitNotLoaded = 2;
constexpr const char* kFailureText = "路径不存在或不是标准得Pe文件!";

struct CToolRun {
    bool m_bExited = false;
    int m_nExitCode = -1;
    int m_nSignal = 0;
    long m_nMaxResidentKiB = 0;
    std::string m_strOut;
    std::string m_strErr;
};

std::string ReadText(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CToolRun RunDump(const std::vector<std::string>& vecArgs) {
    CTempDir dir;
    const std::string strOutPath = dir.FilePath("out");
    const std::string strErrPath = dir.FilePath("err");
    std::vector<std::string> vecCopies = vecArgs;
    std::vector<char*> vecArgv;
    std::string strExe = LUMVEX_DUMP_EXE;
    vecArgv.push_back(strExe.data());
    for (std::string& strArg : vecCopies)
        vecArgv.push_back(strArg.data());
    vecArgv.push_back(nullptr);

    CToolRun run;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fdOut = open(strOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = open(strErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdOut < 0 || fdErr < 0 || dup2(fdOut, 1) < 0 || dup2(fdErr, 2) < 0)
            _exit(127);
        alarm(kToolSeconds);
        execv(strExe.c_str(), vecArgv.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    int nStatus = 0;
    struct rusage usage {};
    while (wait4(pid, &nStatus, 0, &usage) < 0 && errno == EINTR) {
    }
    run.m_bExited = WIFEXITED(nStatus);
    run.m_nExitCode = run.m_bExited ? WEXITSTATUS(nStatus) : -1;
    run.m_nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
    run.m_nMaxResidentKiB = usage.ru_maxrss;
    run.m_strOut = ReadText(strOutPath);
    run.m_strErr = ReadText(strErrPath);
    return run;
}

// The exit code, the memory and, for a file that is refused, the message.
void ExpectEndedAsItShould(const CToolRun& run, const CBrokenImage& image) {
    ASSERT_TRUE(run.m_bExited) << "killed by signal " << run.m_nSignal << " ("
                               << strsignal(run.m_nSignal) << ")"
                               << (run.m_nSignal == SIGALRM ? ": still running after the limit"
                                                            : "")
                               << "\n"
                               << run.m_strErr;
    ASSERT_EQ(run.m_nExitCode, image.m_nLoad == 0 ? kExitLoaded : kExitNotLoaded) << run.m_strErr;
    EXPECT_LT(run.m_nMaxResidentKiB, kMaxResidentKiB);
    if (image.m_nLoad != 0) {
        EXPECT_NE(run.m_strErr.find(kFailureText), std::string::npos) << run.m_strErr;
    }
}

std::size_t CountOccurrences(const std::string& strText, const std::string& strPart) {
    std::size_t nCount = 0;
    for (std::size_t nAt = strText.find(strPart); nAt != std::string::npos;
         nAt = strText.find(strPart, nAt + 1))
        ++nCount;
    return nCount;
}

class BrokenImageDump : public testing::TestWithParam<CBrokenImage> {};

TEST_P(BrokenImageDump, AllAsTextAndAsJsonEndAsTheLoaderDecides) {
    const CBrokenImage& image = GetParam();
    CTempFile file(image.m_bytes, ".exe");

    const CToolRun text = RunDump({file.Path(), "--all"});
    ExpectEndedAsItShould(text, image);
    const CToolRun json = RunDump({file.Path(), "--all", "--json"});
    ExpectEndedAsItShould(json, image);

    // Names from the file are no UTF-8; the JSON must still parse.
    nlohmann::json all;
    ASSERT_NO_THROW(all = nlohmann::json::parse(json.m_strOut)) << json.m_strOut.substr(0, 200);
    EXPECT_EQ(all.at("load"), image.m_nLoad);
    if (image.m_nLoad != 0) {
        EXPECT_TRUE(text.m_strOut.empty());
        EXPECT_TRUE(all.at("views").empty());
        return;
    }
    // Both forms hold the same lists.
    EXPECT_EQ(text.m_strOut.rfind("头部  (kind 0, index 0)\n", 0), 0u);
    EXPECT_FALSE(all.at("views").empty());
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## view "), all.at("views").size());
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## detail "), all.at("details").size());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageDump, testing::ValuesIn(BrokenImages()),
                         [](const testing::TestParamInfo<CBrokenImage>& info) {
                             return info.param.m_strName;
                         });
} // namespace
