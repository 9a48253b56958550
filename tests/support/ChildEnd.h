#pragma once
// How a test's child process ended, for the tests whose child must end by
// itself, in time and within its memory.

#include <string>
#include <sys/types.h>

// 1 GiB, as ru_maxrss counts it.
inline constexpr long kMaxChildResidentKiB = 1024L * 1024L;

struct CChildEnd {
    bool m_bExited = false;
    int m_nExitCode = -1;
    int m_nSignal = 0;
    long m_nMaxResidentKiB = 0;
};

// Waits for the child, through interruptions, and says how it ended; neither
// exited nor signalled when it cannot be waited for.
CChildEnd WaitForChild(pid_t pid);

// "killed by signal N (name)", and why when it was the hang limit's alarm.
std::string DescribeSignal(const CChildEnd& end);
