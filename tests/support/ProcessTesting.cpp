/*
 * Gives process tests resolved paths, a used-up pid and formatted addresses.
 */
#include "ProcessTesting.h"

#include "ChildProcess.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

std::string RealPath(const std::string& strPath) {
    char szResolved[PATH_MAX];
    return realpath(strPath.c_str(), szResolved) != nullptr ? szResolved : strPath;
}

std::uint32_t ExitedProcessId() {
    pid_t pid = fork();
    // The child leaves through _exit so that it neither runs the parent's exit handlers nor
    // flushes its copied stdio buffers.
    if (pid == 0)
        _exit(0);
    WaitForChild(pid);
    return static_cast<std::uint32_t>(pid);
}

std::string Hex(std::uint64_t qwValue) {
    char szText[32];
    // Pads to eight digits, 0x1000 giving 0x00001000; wider values keep all their digits.
    std::snprintf(szText, sizeof szText, "0x%08llX", static_cast<unsigned long long>(qwValue));
    return szText;
}
