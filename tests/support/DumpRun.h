#pragma once
// lumvex-dump run as a process, with what it wrote and how it ended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CDumpRun {
    int m_nExit = -1; // -1 when the tool did not exit by itself
    std::string m_strOut;
    std::string m_strErr;
};

// Runs the tool with the arguments, its output and errors caught in files;
// false, with run left as it was, when the tool cannot be started.
bool SpawnDump(const std::vector<std::string>& vecArgs, CDumpRun& run);

// The run of the tool; the test fails when the tool cannot be started.
inline CDumpRun RunDump(const std::vector<std::string>& vecArgs) {
    CDumpRun run;
    if (!SpawnDump(vecArgs, run))
        ADD_FAILURE() << "cannot start " << LUMVEX_DUMP_EXE;
    return run;
}

// Each argument list is refused as a usage error: exit 1, nothing on standard
// output, the usage text on standard error.
inline void ExpectUsageErrors(const std::vector<std::vector<std::string>>& vecCases) {
    for (const std::vector<std::string>& vecArgs : vecCases) {
        SCOPED_TRACE(::testing::PrintToString(vecArgs));
        CDumpRun run = RunDump(vecArgs);
        EXPECT_EQ(run.m_nExit, 1);
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_NE(run.m_strErr.find("usage: lumvex-dump"), std::string::npos) << run.m_strErr;
    }
}

// The lines of an output, without their line ends.
std::vector<std::string> Lines(const std::string& strText);
