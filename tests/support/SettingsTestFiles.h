#pragma once
// Small helpers for the tests of Config.ini: text files, a file size limit that
// makes writes fail halfway, and environment variables set for one test.

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline void WriteTextFile(const std::string& strPath, const std::string& strText) {
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
}

inline std::string ReadTextFile(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> DirectoryNames(const std::string& strDir) {
    std::vector<std::string> vecNames;
    if (DIR* pDir = opendir(strDir.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            if (strName != "." && strName != "..")
                vecNames.push_back(strName);
        }
        closedir(pDir);
    }
    return vecNames;
}

// "nobody" on Debian: a user without any rights of its own.
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs fn in a child process as user and group nUser (the current user when it
// already is that one) and gives its result, which must fit an exit status; -1
// when the child could not run or change its user.
inline int RunAsUser(uid_t nUser, const std::function<int()>& fn) {
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (nUser != geteuid() && (setgid(nUser) != 0 || setuid(nUser) != 0))
            _exit(255);
        _exit(fn());
    }
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) == 255)
        return -1;
    return WEXITSTATUS(nStatus);
}

// While it lives, no file of this process may grow past cbLimit bytes: a write
// that would is cut short and then fails with EFBIG, as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t cbLimit) {
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        m_pfnOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit newLimit = m_oldLimit;
        newLimit.rlim_cur = cbLimit;
        m_bActive = setrlimit(RLIMIT_FSIZE, &newLimit) == 0;
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_pfnOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    rlimit m_oldLimit{};
    void (*m_pfnOldHandler)(int) = SIG_DFL;
    bool m_bActive = false;
};

// Sets (or, with nullopt, removes) an environment variable until it goes.
class CScopedEnv {
public:
    CScopedEnv(const char* pszName, std::optional<std::string> value) : m_strName(pszName) {
        if (const char* pszOld = std::getenv(pszName))
            m_oldValue = pszOld;
        if (value)
            setenv(pszName, value->c_str(), 1);
        else
            unsetenv(pszName);
    }
    ~CScopedEnv() {
        if (m_oldValue)
            setenv(m_strName.c_str(), m_oldValue->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_oldValue;
};
