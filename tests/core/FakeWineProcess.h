/*
 * Spawns a helper program and learns from one line on its standard output where its image lies.
 * The constructor keeps the write end of the child's stdin and blocks until the report line or end
 * of file; Stop() closes that pipe and reaps the child, and the destructor calls it too. A failed
 * step leaves IsReady() false, so check that before using the other getters.
 */
#pragma once
// Runs tests/helpers/fake_wine_module, which holds a PE image in its memory
// laid out as Wine lays it out, until Stop() or destruction.

#include "ChildProcess.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class CFakeWineProcess {
public:
    CFakeWineProcess(const std::string& strPePath, const std::vector<std::string>& options = {}) {
        int stdinPipe[2];
        int stdoutPipe[2];
        // O_CLOEXEC keeps the raw pipe ends out of the child, which gets just the two dup2 copies.
        // With a copy of its own stdin's write end it would never see end of file there.
        if (pipe2(stdinPipe, O_CLOEXEC) != 0)
            return;
        if (pipe2(stdoutPipe, O_CLOEXEC) != 0) {
            close(stdinPipe[0]);
            close(stdinPipe[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, stdinPipe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, stdoutPipe[1], STDOUT_FILENO);
        std::vector<std::string> args = {LUMVEX_FAKE_WINE_MODULE, strPePath};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& strArg : args)
            argv.push_back(strArg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int nError =
            posix_spawn(&pid, LUMVEX_FAKE_WINE_MODULE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends must go before ReadReport(): while this process held a write end of
        // stdout, a helper that died silently would leave read() blocked.
        close(stdinPipe[0]);
        close(stdoutPipe[1]);
        if (nError != 0) {
            close(stdinPipe[1]);
            close(stdoutPipe[0]);
            return;
        }
        m_pid = pid;
        m_nStdin = stdinPipe[1];
        ReadReport(stdoutPipe[0]);
        close(stdoutPipe[0]);
    }
    ~CFakeWineProcess() { Stop(); }
    CFakeWineProcess(const CFakeWineProcess&) = delete;
    CFakeWineProcess& operator=(const CFakeWineProcess&) = delete;

    // True once the helper has laid the image out and reported where.
    bool IsReady() const { return m_pid > 0 && m_qwBase != 0; }
    // After Stop() this is 0xFFFFFFFF, the cast of -1, so fetch the pid first if it is needed
    // later.
    std::uint32_t Pid() const { return static_cast<std::uint32_t>(m_pid); }
    std::uint64_t Base() const { return m_qwBase; }
    std::uint64_t Size() const { return m_qwSize; }

    // Ends the helper and reaps it, so that its pid no longer exists.
    void Stop() {
        // Close before waiting: end of file on stdin is the only signal sent to the child. Setting
        // both members to -1 makes a second call do nothing.
        if (m_nStdin >= 0)
            close(m_nStdin);
        m_nStdin = -1;
        if (m_pid > 0)
            WaitForChild(m_pid);
        m_pid = -1;
    }

private:
    void ReadReport(int fd) {
        std::string strLine;
        char ch = 0;
        // Ends at a newline, end of file, a read error or 256 characters. Unless both numbers
        // parse, base and size stay 0.
        while (strLine.size() < 256 && read(fd, &ch, 1) == 1 && ch != '\n')
            strLine += ch;
        unsigned long long qwBase = 0;
        unsigned long long qwSize = 0;
        if (std::sscanf(strLine.c_str(), "base=%llx size=%llx", &qwBase, &qwSize) == 2) {
            m_qwBase = qwBase;
            m_qwSize = qwSize;
        }
    }

    pid_t m_pid = -1;
    int m_nStdin = -1;
    std::uint64_t m_qwBase = 0;
    std::uint64_t m_qwSize = 0;
};
