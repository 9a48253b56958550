/*
 * Converts text between UTF-8 and UTF-16 and maps Win32 error codes to errno values. Each
 * conversion asks for the output length first, then fills a string of that size. Empty, overlong
 * and failed input all give an empty string, so callers cannot tell them apart.
 */
#include "cmn/platform/WideText_win32.h"

#include <cerrno>
#include <limits>
#include <windows.h>

std::wstring WideFromUtf8(std::string_view strText) {
    // The system call takes an int length and fails on 0, so both ends are caught before the cast.
    if (strText.empty() ||
        strText.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int cchText = static_cast<int>(strText.size());
    // The explicit length means no terminating zero is counted: the two bytes C3 A9 give cchWide
    // 1.
    const int cchWide = MultiByteToWideChar(CP_UTF8, 0, strText.data(), cchText, nullptr, 0);
    if (cchWide <= 0)
        return {};
    std::wstring strWide(static_cast<std::size_t>(cchWide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, strText.data(), cchText, strWide.data(), cchWide);
    return strWide;
}

std::string Utf8FromWide(std::wstring_view strText) {
    if (strText.empty() ||
        strText.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int cchText = static_cast<int>(strText.size());
    // For CP_UTF8 the last two arguments must be null, or the call fails. A surrogate pair, two
    // wchar_t, gives 4 bytes here.
    const int cbUtf8 =
        WideCharToMultiByte(CP_UTF8, 0, strText.data(), cchText, nullptr, 0, nullptr, nullptr);
    if (cbUtf8 <= 0)
        return {};
    std::string strUtf8(static_cast<std::size_t>(cbUtf8), '\0');
    WideCharToMultiByte(CP_UTF8, 0, strText.data(), cchText, strUtf8.data(), cbUtf8, nullptr,
                        nullptr);
    return strUtf8;
}

int ErrnoOfWin32Error(unsigned long dwError) {
    switch (dwError) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    // A file locked or held open elsewhere gives the same value as missing rights, so callers
    // cannot tell a passing refusal from a lasting one.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    // A code without a case still becomes an error, never 0.
    default:
        return EIO;
    }
}
