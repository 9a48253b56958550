// The path history's place in the main window: restored at start, written on
// close, and a successful load puts its path first. The combo box's entries
// are the history; CPathHistory decides what they become.

#include "win32/LumvexDlg.h"

#include "app/ConfigLocation.h"
#include "app/PathHistory.h"
#include "cmn/platform/WideText_win32.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::string ComboItemText(HWND hCombo, int nItem) {
    const LRESULT nLength = ::SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(nItem), 0);
    if (nLength <= 0)
        return {};
    std::wstring strText(static_cast<std::size_t>(nLength) + 1, L'\0');
    ::SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nItem),
                   reinterpret_cast<LPARAM>(strText.data()));
    return Utf8FromWide(strText.c_str());
}

CPathHistory HistoryOf(HWND hCombo) {
    std::vector<std::string> vecPaths;
    const int nCount = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        vecPaths.push_back(ComboItemText(hCombo, i));
    return CPathHistory(std::move(vecPaths));
}

// The drop-down as wide as its widest entry, so that paths that differ only
// at their ends can be told apart; never narrower than the box, never wider
// than the screen.
void FitDroppedWidth(HWND hCombo, const CPathHistory& history) {
    HDC hDC = ::GetDC(hCombo);
    HGDIOBJ hOldFont =
        ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(hCombo, WM_GETFONT, 0, 0)));
    int nWidest = 0;
    for (const std::string& strPath : history.GetPaths()) {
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

void ShowHistory(HWND hCombo, const CPathHistory& history) {
    ::SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    // Inserted at their places, so the sort style never reorders them.
    for (const std::string& strPath : history.GetPaths())
        ::SendMessageW(hCombo, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(WideFromUtf8(strPath).c_str()));
    FitDroppedWidth(hCombo, history);
}
} // namespace

void CLumvexDlg::LoadPathHistory() {
    const int nBefore = static_cast<int>(::SendMessageW(m_comboPath, CB_GETCOUNT, 0, 0));
    CPathHistory history = HistoryOf(m_comboPath);
    if (!history.Load(ConfigFilePath(RunningProgramDir(m_strModuleDir))))
        return;
    ShowHistory(m_comboPath, history);
    // The edit field shows the most recent of the restored paths.
    m_strPath = ComboItemText(m_comboPath, nBefore);
    UpdateData(false);
}

void CLumvexDlg::SavePathHistory() {
    // Every failure is silent: the old file, if any, stays as it was.
    HistoryOf(m_comboPath).Save(PrepareConfigFilePath(RunningProgramDir(m_strModuleDir)));
}

void CLumvexDlg::AddPathHistory(const std::string& strPath) {
    CPathHistory history = HistoryOf(m_comboPath);
    if (!history.Add(strPath))
        return;
    ShowHistory(m_comboPath, history);
    m_strPath = strPath;
    UpdateData(false);
}
