#pragma once
// Child processes of the tests: a program run with its output and errors
// caught, and how a child ended, waited for in one place.

#include <string>
#include <sys/types.h>
#include <vector>

// 1 GiB, as ru_maxrss counts it.
inline constexpr long kMaxChildResidentKiB = 1024L * 1024L;

struct CChildEnd {
    bool m_bExited = false;
    int m_nExit = -1; // -1 when the child did not exit by itself
    int m_nSignal = 0;
    long m_nMaxResidentKiB = 0;
};

// Waits for the child, through interruptions, and says how it ended; neither
// exited nor signalled when it cannot be waited for.
CChildEnd WaitForChild(pid_t pid);

// "killed by signal N (name)", and why when it was the hang limit's alarm.
std::string DescribeSignal(const CChildEnd& end);

struct CChildRun : CChildEnd {
    std::string m_strOut;
    std::string m_strErr;
};

struct CProgramCall {
    std::string m_strExe;
    std::vector<std::string> m_vecArgs;
    std::string m_strWorkDir;          // empty: the test's own
    std::vector<std::string> m_vecEnv; // "NAME=value" set on top of the test's environment
    unsigned m_nAlarmSeconds = 0;      // 0: no limit
};

// Runs the program, its standard output and errors caught in files; false,
// with run left as it was, when no child could be started. A child that
// cannot change directory or start the program exits with 127.
bool RunProgram(const CProgramCall& call, CChildRun& run);
