#include "cmn/platform/DirectoryEntries.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

bool PathExists(const std::string& strPath) {
    return GetFileAttributesW(WideFromUtf8(strPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> DirectoryEntryNames(const std::string& strDir) {
    std::vector<std::string> vecNames;
    std::wstring strPattern = WideFromUtf8(strDir.empty() ? std::string(".") : strDir);
    // back() needs a text that is not empty, which the "." above provides for an empty strDir.
    // "C:\x" becomes "C:\x\*"; "C:\x\" gets no second separator.
    if (strPattern.back() != L'\\' && strPattern.back() != L'/')
        strPattern += L'\\';
    strPattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE hFind = FindFirstFileW(strPattern.c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return vecNames;
    do
        vecNames.push_back(Utf8FromWide(found.cFileName));
    while (FindNextFileW(hFind, &found));
    FindClose(hFind);
    return vecNames;
}

PathType GetPathType(const std::string& strPath, bool bFollowLink) {
    const DWORD dwAttributes = GetFileAttributesW(WideFromUtf8(strPath).c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return PathType::Missing;
    if (!bFollowLink && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return PathType::Other;
    if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PathType::Directory;
    return (dwAttributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathType::Other : PathType::File;
}
