/*
 * Asks the file system directly and returns names as raw bytes, in whatever order readdir gives
 * them.
 */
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
