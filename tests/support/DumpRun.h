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

// The lines of an output, without their line ends.
std::vector<std::string> Lines(const std::string& strText);
