/*
 * Runs a program as a child process and collects its output, errors and way of ending. RunProgram
 * prepares all strings, forks, learns through a pipe whether exec succeeded, waits for the child
 * and then reads the two output files. The pipe closes by itself on a successful exec, so an empty
 * read means the program started.
 */
#include "ChildProcess.h"

#include "TempFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
std::string ReadText(const std::string& strPath) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test's environment without the names the call sets, then the call's.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& vecSet) {
    std::vector<std::string> vecEnv;
    for (char** ppEntry = environ; *ppEntry != nullptr; ++ppEntry) {
        const std::string strEntry = *ppEntry;
        // The name ends at the first '='. A set entry "A=2" drops an inherited "A=1", so the child
        // never sees the name twice.
        const std::string strName = strEntry.substr(0, strEntry.find('='));
        bool bReplaced = false;
        for (const std::string& strSet : vecSet)
            bReplaced = bReplaced || strSet.substr(0, strSet.find('=')) == strName;
        if (!bReplaced)
            vecEnv.push_back(strEntry);
    }
    vecEnv.insert(vecEnv.end(), vecSet.begin(), vecSet.end());
    return vecEnv;
}

// execve wants writable, null-terminated arrays.
std::vector<char*> PointersTo(std::vector<std::string>& vecTexts) {
    std::vector<char*> vecPointers;
    for (std::string& strText : vecTexts)
        vecPointers.push_back(strText.data());
    vecPointers.push_back(nullptr);
    return vecPointers;
}

// In the child, between fork and exec: only async-signal-safe calls. A
// failure writes errno to fdFailed, which exec closes when it succeeds.
[[noreturn]] void ExecChild(const CProgramCall& call, const std::string& strOutPath,
                            const std::string& strErrPath, char* const* argv, char* const* envp,
                            int fdFailed) {
    // The descriptors opened here close on exec, but their dup2 copies at 1 and 2 stay open for
    // the program.
    const int fdOut = open(strOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int fdErr = open(strErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fdOut >= 0 && fdErr >= 0 && dup2(fdOut, 1) >= 0 && dup2(fdErr, 2) >= 0 &&
        (call.m_strWorkDir.empty() || chdir(call.m_strWorkDir.c_str()) == 0)) {
        if (call.m_nAlarmSeconds > 0)
            alarm(call.m_nAlarmSeconds); // outlives exec
        execve(call.m_strExe.c_str(), argv, envp);
    }
    // Reached only on failure; errno is saved before write can change it.
    const int nError = errno;
    [[maybe_unused]] const ssize_t nWritten = write(fdFailed, &nError, sizeof nError);
    // Unlike exit, this runs none of the test's exit handlers and flushes no buffers copied by the
    // fork.
    _exit(127);
}

// Whether the child reached exec: its end of the pipe closes without a word.
bool ChildStarted(int fdFailed) {
    int nError = 0;
    ssize_t nRead = 0;
    do {
        // 0 bytes means every write end is closed; a failed child sends an int instead.
        nRead = read(fdFailed, &nError, sizeof nError);
    } while (nRead < 0 && errno == EINTR);
    return nRead == 0;
}
} // namespace

CChildEnd WaitForChild(pid_t pid) {
    CChildEnd end;
    int nStatus = 0;
    struct rusage usage {};
    // wait4 also reports the resources this one child used, for the memory limit.
    while (wait4(pid, &nStatus, 0, &usage) < 0) {
        if (errno != EINTR)
            return end;
    }
    end.m_bExited = WIFEXITED(nStatus);
    end.m_nExit = end.m_bExited ? WEXITSTATUS(nStatus) : -1;
    end.m_nSignal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
    end.m_nMaxResidentKiB = usage.ru_maxrss;
    return end;
}

std::string DescribeSignal(const CChildEnd& end) {
    if (end.m_nSignal == 0)
        return "not waited for";
    std::string strText =
        "killed by signal " + std::to_string(end.m_nSignal) + " (" + strsignal(end.m_nSignal) + ")";
    if (end.m_nSignal == SIGALRM)
        strText += ": still running after the limit";
    return strText;
}

bool RunProgram(const CProgramCall& call, CChildRun& run) {
    CTempDir dir;
    const std::string strOutPath = dir.FilePath("out");
    const std::string strErrPath = dir.FilePath("err");
    std::vector<std::string> vecArgs{call.m_strExe};
    vecArgs.insert(vecArgs.end(), call.m_vecArgs.begin(), call.m_vecArgs.end());
    // Everything that allocates is done before the fork, because the child may not allocate.
    std::vector<std::string> vecEnv = ChildEnvironment(call.m_vecEnv);
    const std::vector<char*> vecArgv = PointersTo(vecArgs);
    const std::vector<char*> vecEnvp = PointersTo(vecEnv);

    int fdsFailed[2];
    if (pipe2(fdsFailed, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(call, strOutPath, strErrPath, vecArgv.data(), vecEnvp.data(), fdsFailed[1]);
    // Without this close the parent's own write end would keep ChildStarted waiting forever.
    close(fdsFailed[1]);
    const bool bStarted = pid > 0 && ChildStarted(fdsFailed[0]);
    close(fdsFailed[0]);
    if (pid < 0)
        return false;
    // A child that failed to start is waited for too, so it does not remain as a zombie.
    const CChildEnd end = WaitForChild(pid);
    if (!bStarted)
        return false;
    // Fills only the CChildEnd part of run; the texts follow, read once the child has ended.
    static_cast<CChildEnd&>(run) = end;
    run.m_strOut = ReadText(strOutPath);
    run.m_strErr = ReadText(strErrPath);
    return true;
}
