// The open dialog; the presenter decides when it shows and loads its answer.

#include "win32/LumvexDlg.h"

#include "cmn/platform/WideText_win32.h"

#include <commdlg.h>

namespace {
// "*exe" has no dot on purpose: it matches every name ending in exe.
constexpr wchar_t kOpenFilter[] = L"PeFile(*.exe;*.dll)\0*exe;*.dll\0All File(*.*)\0*.*\0";
// Long enough for any path Windows opens.
constexpr DWORD kOpenPathChars = 32768;
} // namespace

std::optional<std::string> CLumvexDlg::AskOpenFileName() {
    std::wstring strFile(kOpenPathChars, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetSafeHwnd();
    ofn.lpstrFilter = kOpenFilter;
    ofn.lpstrFile = strFile.data();
    ofn.nMaxFile = kOpenPathChars;
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!::GetOpenFileNameW(&ofn))
        return std::nullopt;
    return Utf8FromWide(strFile.c_str());
}
