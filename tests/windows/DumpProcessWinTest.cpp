// lumvex-dump.exe's process commands on a running 32-bit program: --processes,
// --modules PID and --memory PID:BASE:SIZE --all, and a process that is gone.

#include "DumpRun.h"
#include "TargetProcess.h"

#include "cmn/AsciiCase.h"
#include "cmn/memory/process/oxl_Process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using nlohmann::json;
using ::testing::HasSubstr;

constexpr const char* kTargetExeName = "lumvex_test_target.exe";

// Pads to eight upper-case digits, so 0x400000 becomes 0x00400000. Larger values grow longer, up
// to 16 digits, which the buffer holds.
std::string Hex(std::uint64_t qwValue) {
    char szText[32];
    std::snprintf(szText, sizeof szText, "0x%08llX", static_cast<unsigned long long>(qwValue));
    return szText;
}

// The row whose first cell is strFirst, without its path cell.
std::vector<std::string> RowStart(const json& rows, const std::string& strFirst,
                                  std::size_t nCells) {
    // A row needs more cells than are asked for, so one that lacks its path cell does not count.
    // The name is compared without regard to case.
    for (const json& row : rows)
        if (row.size() > nCells && EqualsAsciiNoCase(row[0].get<std::string>(), strFirst))
            return std::vector<std::string>(row.begin(), row.begin() + static_cast<long>(nCells));
    // An empty result means that no row fits, so it also serves as a plain test for presence.
    return {};
}

class DumpProcessWinTest : public ::testing::Test {
protected:
    // Starts from a running target and looks up its main module in this process. The base and size
    // found here are what the tool's output is compared with.
    void SetUp() override {
        ASSERT_TRUE(m_target.IsRunning());
        ModEntryList modules;
        ASSERT_EQ(GetModEntryList(m_target.ProcessId(), modules), 0);
        auto it = std::find_if(modules.begin(), modules.end(), [](const ModuleEntry& module) {
            return module.m_strModule == kTargetExeName;
        });
        ASSERT_NE(it, modules.end());
        // The entry is copied, because the list ends with this function.
        m_exe = *it;
    }

    std::string Pid() const { return std::to_string(m_target.ProcessId()); }

    CTargetProcess m_target;
    ModuleEntry m_exe;
};

TEST_F(DumpProcessWinTest, ProcessesListTheTargetWithItsMainModule) {
    CDumpRun run = RunDump({"--processes", "--json"});
    EXPECT_EQ(run.m_nExit, 0);
    const json value = json::parse(run.m_strOut);
    EXPECT_EQ(value["result"], 0);
    // The process id is part of the expected row, so another running copy of the same program
    // cannot be mistaken for the target.
    std::vector<std::string> expected{kTargetExeName, Pid(), Hex(m_exe.m_qwBaseAddress),
                                      Hex(m_exe.m_qwSize)};
    bool bFound = false;
    // The fifth cell must be there, but its text is left out of the comparison.
    for (const json& row : value["rows"])
        bFound = bFound || (row.size() == 5 &&
                            std::vector<std::string>(row.begin(), row.begin() + 4) == expected);
    EXPECT_TRUE(bFound) << run.m_strOut;
}

TEST_F(DumpProcessWinTest, ModulesListTheExeAndItsDll) {
    CDumpRun run = RunDump({"--modules", Pid(), "--json"});
    EXPECT_EQ(run.m_nExit, 0);
    const json value = json::parse(run.m_strOut);
    // The id is a number in the JSON output, while the command line takes it as text.
    EXPECT_EQ(value["pid"], m_target.ProcessId());
    EXPECT_EQ(value["result"], 0);
    EXPECT_EQ(RowStart(value["rows"], kTargetExeName, 3),
              (std::vector<std::string>{kTargetExeName, Hex(m_exe.m_qwBaseAddress),
                                        Hex(m_exe.m_qwSize)}));
    // Only the presence of the DLL is checked, since its base and size were not looked up.
    EXPECT_FALSE(RowStart(value["rows"], LUMVEX_TEST_TARGET_DLL_NAME, 3).empty());
}

TEST_F(DumpProcessWinTest, MemoryCopyOfTheExeLoadsAndNamesItsModule) {
    // With the process id 1234, the base 0x400000 and the size 0x5000 the argument reads
    // 1234:0x00400000:0x00005000.
    const std::string strMemory =
        Pid() + ":" + Hex(m_exe.m_qwBaseAddress) + ":" + Hex(m_exe.m_qwSize);
    CDumpRun run = RunDump({"--memory", strMemory, "--all", "--json"});
    EXPECT_EQ(run.m_nExit, 0);
    EXPECT_EQ(run.m_strErr, "");
    const json value = json::parse(run.m_strOut);
    EXPECT_EQ(value["load"], 0);
    // The file name of a memory copy is put together from the id, address, size and module name,
    // with the numbers in the form Hex gives them.
    EXPECT_EQ(value["file"], "进程ID: " + Pid() + ", 地址: " + Hex(m_exe.m_qwBaseAddress) +
                                 ", 大小:" + Hex(m_exe.m_qwSize) + ", 模块名: " + kTargetExeName);
    EXPECT_FALSE(value["tree"].empty());
    EXPECT_FALSE(value["views"].empty());
}

// This test stands outside the fixture, because it needs a process that has ended and not a
// running one.
TEST(DumpProcessWinExitedTest, ExitedProcessFailsWithTheWindowsTexts) {
    const std::string strPid = std::to_string(ExitedTargetProcessId());
    // Without --json the check is on the error output and the exit code 2, for the module list and
    // then for the memory copy.
    CDumpRun modules = RunDump({"--modules", strPid});
    EXPECT_EQ(modules.m_nExit, 2);
    EXPECT_THAT(
        modules.m_strErr,
        HasSubstr("In GetModEntryList.\t\tCreateToolhelp32Snapshot failed! pid = " + strPid));
    CDumpRun memory = RunDump({"--memory", strPid + ":0x400000:0x1000"});
    EXPECT_EQ(memory.m_nExit, 2);
    EXPECT_THAT(memory.m_strErr, HasSubstr("!!!!分析内存失败!!!!"));
}
} // namespace
