#include "win32/WindowPlacement.h"

#include "cmn/platform/WideText_win32.h"

#include <algorithm>

RECT CenteredRect(const RECT& rcWindow, const RECT& rcOwner, const RECT& rcWork) {
    const LONG nWidth = rcWindow.right - rcWindow.left;
    const LONG nHeight = rcWindow.bottom - rcWindow.top;
    LONG nLeft = rcOwner.left + (rcOwner.right - rcOwner.left - nWidth) / 2;
    LONG nTop = rcOwner.top + (rcOwner.bottom - rcOwner.top - nHeight) / 2;
    // The far edges first, so that the near ones win when the window is too large.
    nLeft = std::max(std::min(nLeft, rcWork.right - nWidth), rcWork.left);
    nTop = std::max(std::min(nTop, rcWork.bottom - nHeight), rcWork.top);
    return RECT{nLeft, nTop, nLeft + nWidth, nTop + nHeight};
}

void CenterOverOwner(HWND hWnd) {
    HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    if (hOwner == nullptr)
        return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(hOwner, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT rcWindow{};
    RECT rcOwner = monitor.rcWork;
    if (!::GetWindowRect(hWnd, &rcWindow))
        return;
    if (::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &rcOwner);
    const RECT rcPlace = CenteredRect(rcWindow, rcOwner, monitor.rcWork);
    ::SetWindowPos(hWnd, nullptr, rcPlace.left, rcPlace.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// The title's width in the caption font, and the font's average character
// width, which spaces the title from the frame and from the buttons.
SIZE CaptionTextExtent(const LOGFONTW& font, std::string_view strTitle, int& nAverageChar) {
    SIZE size{};
    nAverageChar = 0;
    HFONT hFont = ::CreateFontIndirectW(&font);
    if (hFont == nullptr)
        return size;
    if (HDC hDC = ::GetDC(nullptr); hDC != nullptr) {
        HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
        const std::wstring strText = WideFromUtf8(strTitle);
        ::GetTextExtentPoint32W(hDC, strText.c_str(), static_cast<int>(strText.size()), &size);
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(hDC, &metrics))
            nAverageChar = static_cast<int>(metrics.tmAveCharWidth);
        ::SelectObject(hDC, hOldFont);
        ::ReleaseDC(nullptr, hDC);
    }
    ::DeleteObject(hFont);
    return size;
}
} // namespace

int CaptionWidth(HWND hWnd, std::string_view strTitle) {
    const auto dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
    const auto dwExStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return 0;
    int nAverageChar = 0;
    const SIZE sizeText = CaptionTextExtent(metrics.lfCaptionFont, strTitle, nAverageChar);
    int nButtons = 0;
    if ((dwStyle & WS_SYSMENU) != 0)
        nButtons = (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 ? 3 : 1;
    int nWidth =
        static_cast<int>(sizeText.cx) + 2 * nAverageChar + nButtons * metrics.iCaptionWidth;
    // A modal frame draws no icon; other windows with a system menu show it first.
    if ((dwStyle & WS_SYSMENU) != 0 && (dwExStyle & WS_EX_DLGMODALFRAME) == 0)
        nWidth += ::GetSystemMetrics(SM_CXSMICON) + nAverageChar;
    RECT rcFrame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&rcFrame, dwStyle, FALSE, dwExStyle);
    nWidth += static_cast<int>(rcFrame.right - rcFrame.left);
    // A longer title ends in the system's ellipsis rather than leave the screen.
    HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(
            ::MonitorFromWindow(hOwner != nullptr ? hOwner : hWnd, MONITOR_DEFAULTTONEAREST),
            &monitor))
        nWidth = std::min(nWidth, static_cast<int>(monitor.rcWork.right - monitor.rcWork.left));
    return nWidth;
}
