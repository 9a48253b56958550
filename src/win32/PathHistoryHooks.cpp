// The path history in the combo box: its entries are the presenter's history,
// in its order.

#include "win32/LumvexDlg.h"

#include "cmn/platform/WideText_win32.h"

void CLumvexDlg::SetPathHistory(const std::vector<std::string>& vecPaths) {
    ::SendMessageW(m_comboPath, CB_RESETCONTENT, 0, 0);
    // Inserted at their places, so the sort style never reorders them.
    for (const std::string& strPath : vecPaths)
        ::SendMessageW(m_comboPath, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(WideFromUtf8(strPath).c_str()));
}
