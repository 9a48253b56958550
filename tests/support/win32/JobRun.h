#pragma once
// A child process on Windows run inside a job object that bounds its time and
// its memory, as the POSIX tests bound theirs with an alarm and ru_maxrss. Its
// standard output and error are caught in files. The job's limit is on
// committed memory, which an image buffer takes whole (SizeOfImage) though
// only its copied pages are ever touched; what the tests bound is the peak of
// resident memory, the working set.

#include <cstddef>
#include <string>
#include <vector>

struct CJobRun {
    bool m_bStarted = false;
    unsigned long m_dwStartError = 0; // GetLastError when it could not start
    bool m_bTimedOut = false;         // killed at the time limit
    unsigned long m_dwExitCode = 0;
    // What the system reports of the finished child; 0 where it reports
    // nothing (Wine keeps neither).
    std::size_t m_cbPeakResident = 0; // the peak working set
    std::size_t m_cbPeakCommit = 0;   // the job's peak committed memory
    std::string m_strOut;
    std::string m_strErr;
};

// Runs strExe with the arguments (UTF-8; quoted for the child's
// CommandLineToArgvW). A child that commits more than cbCommitLimit fails its
// allocation, as a process over its limit does; one that runs longer than
// nSeconds is killed.
CJobRun RunInJob(const std::string& strExe, const std::vector<std::string>& vecArgs,
                 unsigned nSeconds, std::size_t cbCommitLimit);
