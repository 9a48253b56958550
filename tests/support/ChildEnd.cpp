/*
 * Waits for a child process and turns its wait status into a CChildEnd, which DescribeSignal puts
 * into words.
 */
#include "ChildEnd.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>

CChildEnd WaitForChild(pid_t pid) {
    CChildEnd end;
    int nStatus = 0;
    struct rusage usage {};
    // A signal that interrupts the wait only repeats it; another error returns the defaults.
    while (wait4(pid, &nStatus, 0, &usage) < 0) {
        if (errno != EINTR)
            return end;
    }
    end.m_bExited = WIFEXITED(nStatus);
    end.m_nExitCode = end.m_bExited ? WEXITSTATUS(nStatus) : -1;
    end.m_nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
    end.m_nMaxResidentKiB = usage.ru_maxrss;
    return end;
}

std::string DescribeSignal(const CChildEnd& end) {
    // A child that exited has signal 0 too, so check m_bExited first.
    if (end.m_nSignal == 0)
        return "not waited for";
    std::string strText =
        "killed by signal " + std::to_string(end.m_nSignal) + " (" + strsignal(end.m_nSignal) + ")";
    if (end.m_nSignal == SIGALRM)
        strText += ": still running after the limit";
    return strText;
}
