#include "TestDialogs.h"

#include "WindowTesting.h"

void CTestLumvexDlg::ShowMessageBox(const std::string& strText, const std::string& strCaption) {
    m_vecBoxes.push_back({strText, strCaption});
}

int CTestLumvexDlg::RunPopupMenu(HMENU hPopup, POINT) {
    m_vecMenus.push_back(MenuItems(hPopup));
    return m_nMenuAnswer;
}

int CTestTaskDlg::RunPopupMenu(HMENU hPopup, POINT) {
    m_vecMenus.push_back(MenuItems(hPopup));
    return m_nMenuAnswer;
}
