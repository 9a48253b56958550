#pragma once
// A child process on Windows run inside a job object that bounds its time and
// its memory, as the POSIX tests bound theirs with an alarm and ru_maxrss. Its
// standard output and error are caught in files.

#include <cstddef>
#include <string>
#include <vector>

struct CJobRun {
    bool m_bStarted = false;
    bool m_bTimedOut = false; // killed at the time limit
    unsigned long m_dwExitCode = 0;
    std::size_t m_cbPeakMemory = 0; // the job's peak committed memory
    std::string m_strOut;
    std::string m_strErr;
};

// Runs strExe with the arguments (UTF-8; quoted for the child's
// CommandLineToArgvW). A child that commits more than cbMemoryLimit fails its
// allocation, as a process over its limit does.
CJobRun RunInJob(const std::string& strExe, const std::vector<std::string>& vecArgs,
                 unsigned nSeconds, std::size_t cbMemoryLimit);
