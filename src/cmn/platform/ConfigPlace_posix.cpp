/*
 * Answers where settings can live from the environment, the user database and the file system, and
 * creates the directories for them. Unusable answers come back as an empty text or false, so
 * callers have to test for these.
 */
#include "cmn/platform/ConfigPlace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user's own settings are nobody else's business.
constexpr mode_t kUserDirMode = 0700;

// A HOME that is unset or relative is passed over for the user database's entry, which must be
// absolute too.
std::string HomeDir() {
    const char* pszHome = std::getenv("HOME");
    if (pszHome != nullptr && pszHome[0] == '/')
        return pszHome;
    const passwd* pUser = getpwuid(getuid());
    if (pUser != nullptr && pUser->pw_dir != nullptr && pUser->pw_dir[0] == '/')
        return pUser->pw_dir;
    return {};
}
} // namespace

std::string RunningProgramPath() {
    char szExe[PATH_MAX];
    const ssize_t cbExe = readlink("/proc/self/exe", szExe, sizeof szExe);
    // readlink adds no terminating null and cuts silently, so a completely filled buffer counts as
    // a failure.
    return cbExe > 0 && static_cast<std::size_t>(cbExe) < sizeof szExe
               ? std::string(szExe, static_cast<std::size_t>(cbExe))
               : std::string();
}

bool IsDirectoryWritable(const std::string& strDir) {
    const std::string strPath = strDir.empty() ? "." : strDir;
    struct stat st {};
    if (stat(strPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Making a file takes both write and search permission; AT_EACCESS tests the effective user,
    // as the later open will.
    return faccessat(AT_FDCWD, strPath.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string UserSettingsRoot() {
    const char* pszConfigHome = std::getenv("XDG_CONFIG_HOME");
    if (pszConfigHome != nullptr && pszConfigHome[0] == '/')
        return pszConfigHome;
    const std::string strHome = HomeDir();
    if (strHome.empty())
        return {};
    return strHome + (strHome.back() == '/' ? ".config" : "/.config");
}

bool MakeDirectories(const std::string& strDir) {
    // Searching from 1 skips the root slash: "/a/b/" tries "/a", then "/a/b".
    for (std::size_t nSlash = strDir.find('/', 1); nSlash != std::string::npos;
         nSlash = strDir.find('/', nSlash + 1)) {
        const std::string strPart = strDir.substr(0, nSlash);
        if (mkdir(strPart.c_str(), kUserDirMode) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also what a plain file in the way gives, so the result is checked here.
    struct stat st {};
    return stat(strDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
