/*
 * Decides where the settings file lives: beside the program when that directory passes the
 * caller's write check, otherwise in a directory of the user's own. ConfigFilePath makes this
 * choice without creating anything, while PrepareConfigFilePath makes the same choice and also
 * creates the user directory. Directory strings carry a trailing slash so that a file name can be
 * appended directly; an empty one stays empty and means the current directory.
 */
#include "ui/ConfigLocation.h"

#include "ui/ProductInfo.h"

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

std::string WithTrailingSlash(std::string strDir) {
    if (!strDir.empty() && strDir.back() != '/')
        strDir += '/';
    return strDir;
}

std::string HomeDir() {
    const char* pszHome = std::getenv("HOME");
    // An unset, empty or relative HOME falls through to the account's passwd entry.
    if (pszHome != nullptr && pszHome[0] == '/')
        return pszHome;
    const passwd* pUser = getpwuid(getuid());
    if (pUser != nullptr && pUser->pw_dir != nullptr && pUser->pw_dir[0] == '/')
        return pUser->pw_dir;
    return {};
}

// Creates each prefix that ends before a slash, so strDir must end in one for its last part to be
// made: "/a/b/" makes "/a", then "/a/b". EEXIST is also what a plain file gives, hence the closing
// stat.
bool MakeDirectories(const std::string& strDir) {
    for (std::size_t nSlash = strDir.find('/', 1); nSlash != std::string::npos;
         nSlash = strDir.find('/', nSlash + 1)) {
        const std::string strPart = strDir.substr(0, nSlash);
        if (mkdir(strPart.c_str(), kUserDirMode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return stat(strDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

std::string ProgramDirOf(const std::string& strModuleDir, const std::string& strExePath) {
    if (!strModuleDir.empty())
        return strModuleDir;
    const std::size_t nSlash = strExePath.rfind('/');
    return nSlash == std::string::npos ? std::string() : strExePath.substr(0, nSlash + 1);
}

std::string RunningProgramDir(const std::string& strModuleDir) {
    char szExe[PATH_MAX];
    // readlink adds no terminator and cuts silently, so a completely filled buffer counts as a
    // failure.
    const ssize_t cbExe = readlink("/proc/self/exe", szExe, sizeof szExe);
    const std::string strExe = cbExe > 0 && static_cast<std::size_t>(cbExe) < sizeof szExe
                                   ? std::string(szExe, cbExe)
                                   : std::string();
    return ProgramDirOf(strModuleDir, strExe);
}

bool IsDirectoryWritable(const std::string& strDir) {
    const std::string strPath = strDir.empty() ? "." : strDir;
    struct stat st {};
    if (stat(strPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Creating a file takes both write and search permission on the directory, tested here for the
    // effective user.
    return faccessat(AT_FDCWD, strPath.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string UserConfigDir() {
    std::string strBase;
    const char* pszConfigHome = std::getenv("XDG_CONFIG_HOME");
    if (pszConfigHome != nullptr && pszConfigHome[0] == '/') {
        strBase = pszConfigHome;
    } else {
        const std::string strHome = HomeDir();
        if (strHome.empty())
            return {};
        strBase = WithTrailingSlash(strHome) + ".config";
    }
    return WithTrailingSlash(strBase) + product::kName + "/";
}

std::string ChooseConfigDir(const std::string& strModuleDir, const DirectoryCheck& isWritable) {
    const std::string strProgramDir = WithTrailingSlash(strModuleDir);
    if (isWritable(strProgramDir))
        return strProgramDir;
    const std::string strUserDir = UserConfigDir();
    // With no home directory known, the program directory is returned although it failed the
    // check.
    return strUserDir.empty() ? strProgramDir : strUserDir;
}

std::string ConfigFilePath(const std::string& strModuleDir, const DirectoryCheck& isWritable) {
    return ChooseConfigDir(strModuleDir, isWritable) + kConfigFileName;
}

std::string PrepareConfigFilePath(const std::string& strModuleDir,
                                  const DirectoryCheck& isWritable) {
    const std::string strDir = ChooseConfigDir(strModuleDir, isWritable);
    if (strDir == UserConfigDir())
        MakeDirectories(strDir);
    return strDir + kConfigFileName;
}
