// Every broken image of the table through lumvex-dump --all, as text and as
// JSON: the tool must exit by itself, with 0 for a file it loads and 2 for one
// it refuses, never by a signal, in time and within 1 GiB of resident memory.

#include "BrokenImages.h"
#include "ChildEnd.h"
#include "DumpDigests.h"
#include "HangLimit.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kExitLoaded = 0;
constexpr int kExitNotLoaded = 2;
constexpr const char* kFailureText = "路径不存在或不是标准得Pe文件!";

struct CToolRun : CChildEnd {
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
        alarm(kHangLimitSeconds); // outlives exec
        execv(strExe.c_str(), vecArgv.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    static_cast<CChildEnd&>(run) = WaitForChild(pid);
    run.m_strOut = ReadText(strOutPath);
    run.m_strErr = ReadText(strErrPath);
    return run;
}

// The exit code, the memory and, for a file that is refused, the message.
void ExpectEndedAsItShould(const CToolRun& run, const CBrokenImage& image) {
    ASSERT_TRUE(run.m_bExited) << DescribeSignal(run) << "\n" << run.m_strErr;
    ASSERT_EQ(run.m_nExitCode, image.m_nLoad == 0 ? kExitLoaded : kExitNotLoaded) << run.m_strErr;
    EXPECT_LT(run.m_nMaxResidentKiB, kMaxChildResidentKiB);
    if (image.m_nLoad != 0) {
        EXPECT_NE(run.m_strErr.find(kFailureText), std::string::npos) << run.m_strErr;
    }
}

// What the test needs of the --all object, read as the parser goes: a DOM of
// the largest outputs (90 MB of JSON) would take more memory than the tool.
class CAllShape : public nlohmann::json_sax<nlohmann::json> {
public:
    std::int64_t m_nLoad = 0;
    std::size_t m_nViews = 0;
    std::size_t m_nDetails = 0;
    std::string m_strError;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t nValue) override { return Number(nValue); }
    bool number_unsigned(number_unsigned_t nValue) override {
        return Number(static_cast<std::int64_t>(nValue));
    }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        if (m_nDepth == 2 && m_strMember == "views")
            ++m_nViews;
        if (m_nDepth == 2 && m_strMember == "details")
            ++m_nDetails;
        ++m_nDepth;
        return true;
    }
    bool end_object() override {
        --m_nDepth;
        return true;
    }
    bool start_array(std::size_t) override {
        ++m_nDepth;
        return true;
    }
    bool end_array() override {
        --m_nDepth;
        return true;
    }
    bool key(string_t& strKey) override {
        if (m_nDepth == 1)
            m_strMember = strKey;
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        m_strError = error.what();
        return false;
    }

private:
    bool Number(std::int64_t nValue) {
        if (m_nDepth == 1 && m_strMember == "load")
            m_nLoad = nValue;
        return true;
    }

    int m_nDepth = 0;
    std::string m_strMember;
};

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
    CTempFile file(image.Bytes(), ".exe");

    const CToolRun text = RunDump({file.Path(), "--all"});
    ExpectEndedAsItShould(text, image);
    const CToolRun json = RunDump({file.Path(), "--all", "--json"});
    ExpectEndedAsItShould(json, image);

    // Byte for byte what the tool wrote when the digests were kept.
    ExpectKnownDumpBytes(image.m_strName, text.m_strOut, JsonWithoutPath(json.m_strOut));

    // Names from the file are no UTF-8; the JSON must still parse.
    CAllShape all;
    ASSERT_TRUE(nlohmann::json::sax_parse(json.m_strOut, &all)) << all.m_strError;
    EXPECT_EQ(all.m_nLoad, image.m_nLoad);
    if (image.m_nLoad != 0) {
        EXPECT_TRUE(text.m_strOut.empty());
        EXPECT_EQ(all.m_nViews, 0u);
        return;
    }
    // Both forms hold the same lists.
    EXPECT_EQ(text.m_strOut.rfind("头部  (kind 0, index 0)\n", 0), 0u);
    EXPECT_GT(all.m_nViews, 0u);
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## view "), all.m_nViews);
    EXPECT_EQ(CountOccurrences(text.m_strOut, "\n## detail "), all.m_nDetails);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenImageDump, testing::ValuesIn(BrokenImages()),
                         [](const testing::TestParamInfo<CBrokenImage>& info) {
                             return info.param.m_strName;
                         });
} // namespace
