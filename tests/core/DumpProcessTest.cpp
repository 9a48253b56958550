// lumvex-dump's process commands run as a process: the task manager's lists,
// a module copied out of the helper's memory, and the copy's failures.

#include "DumpRun.h"
#include "FakeWineProcess.h"
#include "Fixtures.h"
#include "ProcessTesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds the text that names a memory request. The tests expect it as the "file" member of the
// JSON and, in text mode, at the start of the error line, so its spacing and punctuation must
// match the command's exactly.
std::string Request(std::uint32_t dwProcessId, std::uint64_t qwBase, std::uint64_t qwSize,
                    const std::string& strName) {
    return "进程ID: " + std::to_string(dwProcessId) + ", 地址: " + Hex(qwBase) +
           ", 大小:" + Hex(qwSize) + ", 模块名: " + strName;
}

// Joins the three parts of a --memory argument: the process id in decimal, then base and size
// through Hex.
std::string MemoryArg(std::uint32_t dwProcessId, std::uint64_t qwBase, std::uint64_t qwSize) {
    return std::to_string(dwProcessId) + ":" + Hex(qwBase) + ":" + Hex(qwSize);
}

class DumpProcessTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests don't use the id or
    // base of a helper that isn't ready.
    void SetUp() override { ASSERT_TRUE(m_helper.IsReady()); }

    std::string Memory() const { return MemoryArg(m_helper.Pid(), m_helper.Base(), Size()); }
    std::uint32_t Size() const { return m_hello.m_dwSizeOfImage; }

    const CFixtureFacts& m_hello = FixtureFacts("hello.exe");
    // Must stay above m_helper, whose initializer uses this path; members are initialized in the
    // order they are declared.
    std::string m_strHelloPath = RealPath(FixturePath("hello.exe"));
    // The value given to --patch-iat comes back as 0x7B81C0DE in the one line that
    // AllOfTheCopyDiffersOnlyInTheFilledSlot expects to differ.
    CFakeWineProcess m_helper{m_strHelloPath, {"--patch-iat", "7B81C0DE"}};
};

TEST_F(DumpProcessTest, ProcessesAreTheTaskManagersRows) {
    const std::string strRow = "hello.exe\t" + std::to_string(m_helper.Pid()) + "\t" +
                               Hex(m_helper.Base()) + "\t" + Hex(Size()) + "\t" + m_strHelloPath;
    CDumpRun run = RunDump({"--processes"});
    EXPECT_EQ(run.m_nExit, 0);
    EXPECT_EQ(run.m_strErr, "");
    const std::vector<std::string> vecLines = Lines(run.m_strOut);
    ASSERT_FALSE(vecLines.empty());
    EXPECT_EQ(vecLines[0], "进程名\t 进程ID\t 镜像基址\t 镜像大小\t 主文件路径");
    EXPECT_THAT(vecLines, Contains(strRow));
    // The test's own process must be listed too, not just the helper. The tabs on both sides make
    // the whole cell match, so an id of 12 is not found inside 123.
    EXPECT_THAT(run.m_strOut, HasSubstr("\t" + std::to_string(getpid()) + "\t"));

    CDumpRun runJson = RunDump({"--processes", "--json"});
    EXPECT_EQ(runJson.m_nExit, 0);
    const json value = json::parse(runJson.m_strOut);
    EXPECT_EQ(value["result"], 0);
    EXPECT_EQ(value["columns"],
              json({"进程名", " 进程ID", " 镜像基址", " 镜像大小", " 主文件路径"}));
    // The cells are strings in the JSON as well, the process id included, so the number is
    // converted before the comparison.
    EXPECT_THAT(value["rows"], Contains(json({"hello.exe", std::to_string(m_helper.Pid()),
                                              Hex(m_helper.Base()), Hex(Size()), m_strHelloPath})));
}

TEST_F(DumpProcessTest, ModulesAreTheTaskManagersRowsOfOneProcess) {
    const std::string strPid = std::to_string(m_helper.Pid());
    CDumpRun run = RunDump({"--modules", strPid});
    EXPECT_EQ(run.m_nExit, 0);
    const std::vector<std::string> vecLines = Lines(run.m_strOut);
    ASSERT_FALSE(vecLines.empty());
    EXPECT_EQ(vecLines[0], "模块名\t 镜像基址\t 镜像大小\t 模块路径");
    EXPECT_THAT(vecLines, Contains("hello.exe\t" + Hex(m_helper.Base()) + "\t" + Hex(Size()) +
                                   "\t" + m_strHelloPath));

    // This run joins the option and its value with "=", where the run above passes them as two
    // arguments, so both spellings are covered.
    CDumpRun runJson = RunDump({"--modules=" + strPid, "--json"});
    EXPECT_EQ(runJson.m_nExit, 0);
    const json value = json::parse(runJson.m_strOut);
    EXPECT_EQ(value["pid"], m_helper.Pid());
    EXPECT_EQ(value["result"], 0);
    // The text has one title line before its rows, which the JSON keeps apart in another member;
    // ten lines of text thus mean nine rows.
    EXPECT_EQ(value["rows"].size(), vecLines.size() - 1);
}

TEST(DumpProcessExitedTest, ModulesOfAProcessThatHasExitedExitWithTwo) {
    const std::string strPid = std::to_string(ExitedProcessId());
    CDumpRun run = RunDump({"--modules", strPid});
    EXPECT_EQ(run.m_nExit, 2);
    // The title line is printed even though the list could not be made, so the failure shows in
    // the exit code and the error text, not in an empty output.
    EXPECT_EQ(run.m_strOut, "模块名\t 镜像基址\t 镜像大小\t 模块路径\n");
    EXPECT_THAT(
        run.m_strErr,
        HasSubstr("In GetModEntryList.\t\tCreateToolhelp32Snapshot failed! pid = " + strPid));
    CDumpRun runJson = RunDump({"--modules", strPid, "--json"});
    EXPECT_EQ(runJson.m_nExit, 2);
    const json value = json::parse(runJson.m_strOut);
    // In the JSON, -1 tells a failed list from a successful one, whose result is 0; the rows are
    // empty but still present.
    EXPECT_EQ(value["result"], -1);
    EXPECT_EQ(value["rows"], json::array());
}

TEST_F(DumpProcessTest, AModuleCopyPrintsWhatItsFilePrints) {
    // The options are added to both command lines, which then differ only in the source: a file
    // path or --memory with its argument. The empty entry covers the output without options.
    const struct {
        std::vector<std::string> m_vecOptions;
    } cases[] = {
        {{}}, {{"--view", "3"}}, {{"--view", "6:1"}}, {{"--detail", "7:0:2"}}, {{"--json"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.m_vecOptions));
        std::vector<std::string> vecFileArgs{m_strHelloPath};
        std::vector<std::string> vecMemoryArgs{"--memory", Memory()};
        vecFileArgs.insert(vecFileArgs.end(), c.m_vecOptions.begin(), c.m_vecOptions.end());
        vecMemoryArgs.insert(vecMemoryArgs.end(), c.m_vecOptions.begin(), c.m_vecOptions.end());
        CDumpRun file = RunDump(vecFileArgs);
        CDumpRun memory = RunDump(vecMemoryArgs);
        EXPECT_EQ(memory.m_nExit, 0);
        EXPECT_EQ(memory.m_strErr, "");
        // Guards against a hollow match: two empty or nearly empty outputs would be equal as well.
        ASSERT_GT(file.m_strOut.size(), 40u);
        EXPECT_EQ(memory.m_strOut, file.m_strOut);
    }
}

TEST_F(DumpProcessTest, AllOfTheCopyDiffersOnlyInTheFilledSlot) {
    CDumpRun file = RunDump({m_strHelloPath, "--all"});
    CDumpRun memory = RunDump({"--memory", Memory(), "--all"});
    EXPECT_EQ(memory.m_nExit, 0);
    const std::vector<std::string> vecFile = Lines(file.m_strOut);
    const std::vector<std::string> vecMemory = Lines(memory.m_strOut);
    ASSERT_EQ(vecMemory.size(), vecFile.size());
    std::vector<std::string> vecDifferent;
    // The file information describes the copy, not the file: not compared.
    bool bFileInformation = false;
    for (std::size_t i = 0; i < vecFile.size(); ++i) {
        if (vecFile[i].rfind("## ", 0) == 0)
            bFileInformation = vecFile[i].rfind("## view 21:", 0) == 0;
        if (vecFile[i] != vecMemory[i] && !bFileInformation)
            vecDifferent.push_back(vecMemory[i]);
    }
    const std::uint32_t dwSlot = m_hello.m_imports.at(0).m_dwFirstThunk;
    ASSERT_EQ(vecDifferent.size(), 1u);
    EXPECT_THAT(vecDifferent[0], HasSubstr("\t" + Hex(dwSlot) + "\t0x7B81C0DE\t-\t-"));

    CDumpRun json1 = RunDump({"--memory", Memory(), "--all", "--json"});
    EXPECT_EQ(json1.m_nExit, 0);
    const json value = json::parse(json1.m_strOut);
    EXPECT_EQ(value["file"], Request(m_helper.Pid(), m_helper.Base(), Size(), "hello.exe"));
    EXPECT_EQ(value["load"], 0);
    // Every view but the last, the file information, which describes the copy.
    json copyViews = value["views"];
    json fileViews = json::parse(RunDump({m_strHelloPath, "--all", "--json"}).m_strOut)["views"];
    ASSERT_EQ(copyViews.back()["kind"], 21);
    ASSERT_EQ(fileViews.back()["kind"], 21);
    copyViews.erase(copyViews.size() - 1);
    fileViews.erase(fileViews.size() - 1);
    EXPECT_EQ(copyViews, fileViews);
}

TEST_F(DumpProcessTest, FailedCopiesExitWithTwoAndTheWindowsText) {
    // Each case gives the load code and the module name expected in the request text. The name is
    // expected where the process runs and the base is the module's own, even if the size is wrong:
    // size 0 and one page too many both name hello.exe. With base + 0x1000 or a process that has
    // exited it is empty. The extra 0x1000 bytes run into an unreadable page and give -3, while
    // the page at base + 0x1000 can be read but doesn't start an image and gives -4.
    const struct {
        const char* m_pszWhat;
        std::uint32_t m_dwProcessId;
        std::uint64_t m_qwBase;
        std::uint64_t m_qwSize;
        int m_nLoad;
        const char* m_pszName;
    } cases[] = {
        {"process has exited", ExitedProcessId(), m_helper.Base(), Size(), -2, ""},
        {"unreadable page after the image", m_helper.Pid(), m_helper.Base(), Size() + 0x1000, -3,
         "hello.exe"},
        {"readable bytes that are no image", m_helper.Pid(), m_helper.Base() + 0x1000, 0x1000, -4,
         ""},
        {"base 0", m_helper.Pid(), 0, Size(), -1, ""},
        {"size 0", m_helper.Pid(), m_helper.Base(), 0, -1, "hello.exe"},
        {"process id 0", 0, m_helper.Base(), Size(), -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        const std::string strArg = MemoryArg(c.m_dwProcessId, c.m_qwBase, c.m_qwSize);
        const std::string strRequest =
            Request(c.m_dwProcessId, c.m_qwBase, c.m_qwSize, c.m_pszName);
        CDumpRun run = RunDump({"--memory", strArg});
        EXPECT_EQ(run.m_nExit, 2);
        EXPECT_EQ(run.m_strOut, "");
        // Text mode gives the same line for all the codes from -1 to -4; only the JSON below tells
        // them apart.
        EXPECT_EQ(run.m_strErr, strRequest + "!!!!分析内存失败!!!!\n");

        CDumpRun runJson = RunDump({"--memory", strArg, "--all", "--json"});
        EXPECT_EQ(runJson.m_nExit, 2);
        // Whole objects are compared, so a missing or an additional member fails the test, while
        // the order of members doesn't matter.
        const json expected = {{"file", strRequest},
                               {"load", c.m_nLoad},
                               {"tree", json::array()},
                               {"views", json::array()},
                               {"details", json::array()}};
        EXPECT_EQ(json::parse(runJson.m_strOut), expected);
    }
}

TEST(DumpProcessArgsTest, BadProcessArgumentsExitWithOneAndTheUsage) {
    const std::string strFile = FixturePath("hello.exe");
    // Besides missing, malformed and conflicting arguments, two cases go just past a limit. Read
    // as hex, the size 100000000 is 2^32, one more than 32 bits hold, and the base
    // 10000000000000000 is 2^64, one more than 64 bits hold.
    const std::vector<std::vector<std::string>> kCases = {
        {"--memory"},
        {"--memory", "1:400000"},
        {"--memory", "1:400000:1000:5"},
        {"--memory", "x:400000:1000"},
        {"--memory", "1:0x:1000"},
        {"--memory", "1:400000:-5"},
        {"--memory", "1:zz:1000"},
        {"--memory", "1:400000:100000000"},
        {"--memory", "1:10000000000000000:1000"},
        {"--memory", "1:400000:1000", strFile},
        {strFile, "--memory", "1:400000:1000"},
        {"--modules"},
        {"--modules", "0"},
        {"--modules", "abc"},
        {"--modules", "-5"},
        {"--processes", strFile},
        {"--processes", "--all"},
        {"--modules", "1", "--processes"},
        {"--processes=1"},
    };
    ExpectUsageErrors(kCases);
}

TEST(DumpProcessArgsTest, HelpNamesTheProcessCommands) {
    CDumpRun run = RunDump({"--help"});
    EXPECT_EQ(run.m_nExit, 0);
    // The help must name the commands, the failure text and the start of the explanation of code
    // -3, which users see in the JSON's "load".
    for (const char* pszWord : {"--processes", "--modules PID", "--memory PID:BASE:SIZE",
                                "!!!!分析内存失败!!!!", "-3 a page"})
        EXPECT_THAT(run.m_strOut, HasSubstr(pszWord));
}
} // namespace
