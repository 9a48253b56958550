#include "cmn/platform/DirectoryEntries.h"

#include <dirent.h>
#include <sys/stat.h>

bool PathExists(const std::string& strPath) {
    struct stat st {};
    // lstat succeeds on a dangling link, where stat would fail.
    return lstat(strPath.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryEntryNames(const std::string& strDir) {
    std::vector<std::string> vecNames;
    DIR* pDir = opendir(strDir.empty() ? "." : strDir.c_str());
    if (pDir == nullptr)
        return vecNames;
    while (const dirent* pEntry = readdir(pDir))
        vecNames.emplace_back(pEntry->d_name);
    closedir(pDir);
    return vecNames;
}

PathType GetPathType(const std::string& strPath, bool bFollowLink) {
    struct stat st {};
    if ((bFollowLink ? stat(strPath.c_str(), &st) : lstat(strPath.c_str(), &st)) != 0)
        return PathType::Missing;
    if (S_ISDIR(st.st_mode))
        return PathType::Directory;
    return S_ISREG(st.st_mode) ? PathType::File : PathType::Other;
}
