/*
 * Reads and sets window texts and shows a message box, with UTF-8 on the caller's side and UTF-16
 * only around each Win32 call.
 */
#include "win32/WindowText.h"

#include "cmn/platform/WideText_win32.h"

#include <vector>

std::string GetWindowTextUtf8(HWND hWnd) {
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0)
        return {};
    std::vector<wchar_t> vecText(static_cast<std::size_t>(nLength) + 1, L'\0');
    const int nCopied = ::GetWindowTextW(hWnd, vecText.data(), nLength + 1);
    // GetWindowTextLengthW may report more than the real length, so the count actually copied sets
    // the end.
    return Utf8FromWide(std::wstring_view(vecText.data(), static_cast<std::size_t>(nCopied)));
}

void SetWindowTextUtf8(HWND hWnd, std::string_view strText) {
    ::SetWindowTextW(hWnd, WideFromUtf8(strText).c_str());
}

void ShowOkBox(HWND hOwner, std::string_view strText, std::string_view strCaption) {
    const std::wstring strWideCaption = WideFromUtf8(strCaption);
    ::MessageBoxW(hOwner, WideFromUtf8(strText).c_str(),
                  strCaption.empty() ? nullptr : strWideCaption.c_str(), MB_OK);
}
