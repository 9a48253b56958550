// The path history in the combo box: its entries are the presenter's history,
// in its order.

#include "win32/LumvexDlg.h"

#include "cmn/platform/WideText_win32.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The drop-down as wide as its widest entry, so that paths that differ only
// at their ends can be told apart; never narrower than the box, never wider
// than the screen.
void FitDroppedWidth(HWND hCombo, const std::vector<std::string>& vecPaths) {
    HDC hDC = ::GetDC(hCombo);
    HGDIOBJ hOldFont =
        ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(hCombo, WM_GETFONT, 0, 0)));
    int nWidest = 0;
    for (const std::string& strPath : vecPaths) {
        const std::wstring strText = WideFromUtf8(strPath);
        SIZE size{};
        ::GetTextExtentPoint32W(hDC, strText.c_str(), static_cast<int>(strText.size()), &size);
        nWidest = std::max(nWidest, static_cast<int>(size.cx));
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hCombo, hDC);
    RECT rcBox{};
    ::GetWindowRect(hCombo, &rcBox);
    const int nMargins = 4 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);
    const int nWidth =
        std::min(std::max(nWidest + nMargins, static_cast<int>(rcBox.right - rcBox.left)),
                 ::GetSystemMetrics(SM_CXSCREEN));
    ::SendMessageW(hCombo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(nWidth), 0);
}

} // namespace

void CLumvexDlg::SetPathHistory(const std::vector<std::string>& vecPaths) {
    ::SendMessageW(m_comboPath, CB_RESETCONTENT, 0, 0);
    // Inserted at their places, so the sort style never reorders them.
    for (const std::string& strPath : vecPaths)
        ::SendMessageW(m_comboPath, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(WideFromUtf8(strPath).c_str()));
    FitDroppedWidth(m_comboPath, vecPaths);
}
