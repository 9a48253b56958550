/*
 * Measures windows and texts in pixels, so that tests can check a layout against what the system
 * itself reports. CloseBoxLeft and CaptionTextWidth ask the system, while DoubleCentre and
 * Contains only calculate. Rectangles compared with each other must already be in the same
 * coordinate system.
 */
#include "WindowGeometry.h"

#include "cmn/platform/WideText_win32.h"

int CloseBoxLeft(HWND hWnd) {
    RECT rcWindow{};
    POINT ptClient{0, 0};
    if (!::GetWindowRect(hWnd, &rcWindow) || !::ClientToScreen(hWnd, &ptClient))
        return -1;
    // Half a caption height above the client area lies inside the title bar: a client top at 130
    // and a caption of 20 give 120.
    const int nY = ptClient.y - ::GetSystemMetrics(SM_CYCAPTION) / 2;
    auto IsCloseBox = [&](int nX) {
        return ::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(nX, nY)) == HTCLOSE;
    };
    // From the right, past the frame, to the first point of the close box.
    int nRight = rcWindow.right - 1;
    while (nRight >= ptClient.x && !IsCloseBox(nRight))
        --nRight;
    if (nRight < ptClient.x)
        return -1;
    // Then the box's left edge: left of it the caption begins.
    int nOutside = ptClient.x - 1;
    // nRight hits the close box and nOutside lies left of it; each halving keeps that until they
    // are neighbours. From 200 and 300 the first middle is 250.
    while (nRight - nOutside > 1) {
        const int nMiddle = nOutside + (nRight - nOutside) / 2;
        (IsCloseBox(nMiddle) ? nRight : nOutside) = nMiddle;
    }
    return nRight;
}

int CaptionTextWidth(const std::string& strText) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return -1;
    HFONT hFont = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    const std::wstring strWide = WideFromUtf8(strText);
    SIZE size{};
    ::GetTextExtentPoint32W(hDC, strWide.c_str(), static_cast<int>(strWide.size()), &size);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    ::DeleteObject(hFont);
    return static_cast<int>(size.cx);
}

// The sums are not halved, as that would round: edges 0 and 5 give 5, not 2.
POINT DoubleCentre(const RECT& rc) {
    return POINT{rc.left + rc.right, rc.top + rc.bottom};
}

// Touching edges count as inside.
bool Contains(const RECT& rcOuter, const RECT& rcInner) {
    return rcInner.left >= rcOuter.left && rcInner.top >= rcOuter.top &&
           rcInner.right <= rcOuter.right && rcInner.bottom <= rcOuter.bottom;
}

RECT WorkAreaOf(HWND hWnd) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}
