/*
 * Finds the program's path and the roaming settings root, tests directories for writing and
 * creates them, converting between the callers' UTF-8 and the system's UTF-16. Failures come back
 * as an empty text or false.
 */
#include "cmn/platform/ConfigPlace.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

#include <shlobj.h>

std::string RunningProgramPath() {
    // Long paths need more than MAX_PATH; the buffer grows until the name fits.
    std::wstring strPath(MAX_PATH, L'\0');
    // A result as long as the buffer means the name was cut, so only a shorter one is accepted.
    // Eight tries double the size from 260 to 33280 characters, past the longest path Windows
    // takes.
    for (int nTry = 0; nTry < 8; ++nTry) {
        const DWORD cch =
            GetModuleFileNameW(nullptr, strPath.data(), static_cast<DWORD>(strPath.size()));
        if (cch == 0)
            return {};
        if (cch < strPath.size()) {
            strPath.resize(cch);
            return Utf8FromWide(strPath);
        }
        strPath.resize(strPath.size() * 2);
    }
    return {};
}

bool IsDirectoryWritable(const std::string& strDir) {
    const std::string strPath = strDir.empty() ? std::string(".") : strDir;
    const std::wstring strWide = WideFromUtf8(strPath);
    const DWORD dwAttributes = GetFileAttributesW(strWide.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    // The read-only attribute of a directory says nothing about its files, and
    // the rights of Program Files show only when a file is made: one is tried.
    const std::wstring strProbe =
        strWide + L"\\.lumvex-write-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    // CREATE_NEW cannot disturb an existing file, and FILE_FLAG_DELETE_ON_CLOSE makes the
    // CloseHandle below remove the probe.
    HANDLE hProbe = CreateFileW(strProbe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (hProbe == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(hProbe);
    return true;
}

std::string UserSettingsRoot() {
    PWSTR pszAppData = nullptr;
    std::string strRoot;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &pszAppData)))
        strRoot = Utf8FromWide(pszAppData);
    // Runs on failure too: the shell function leaves the freeing to its caller either way, and
    // null is accepted.
    CoTaskMemFree(pszAppData);
    return strRoot;
}

bool MakeDirectories(const std::string& strDir) {
    std::wstring strWide = WideFromUtf8(strDir);
    // Trailing separators are dropped before the shell call; a text of nothing else ends up empty
    // and is refused.
    while (!strWide.empty() && (strWide.back() == L'\\' || strWide.back() == L'/'))
        strWide.pop_back();
    if (strWide.empty())
        return false;
    const int nResult = SHCreateDirectoryExW(nullptr, strWide.c_str(), nullptr);
    // Something already there is no failure yet; the attributes below decide whether it is a
    // directory or a file in the way.
    if (nResult != ERROR_SUCCESS && nResult != ERROR_ALREADY_EXISTS && nResult != ERROR_FILE_EXISTS)
        return false;
    const DWORD dwAttributes = GetFileAttributesW(strWide.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES &&
           (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
