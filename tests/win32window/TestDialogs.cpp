/*
 * Replaces the dialogs' modal steps with recording, so a test runs through them without a user.
 * Entries are appended and not cleared here, so a test that counts them clears the vectors first.
 * The menu answer must be stored before the click that opens the menu.
 */
#include "TestDialogs.h"

#include "WindowGeometry.h"
#include "WindowTesting.h"

#include "win32/WindowText.h"

void CTestLumvexDlg::ShowMessageBox(const std::string& strText, const std::string& strCaption) {
    m_vecBoxes.push_back({strText, strCaption});
}

int CTestLumvexDlg::RunPopupMenu(HMENU hPopup, POINT) {
    m_vecMenus.push_back(MenuItems(hPopup));
    std::vector<int> vecGrayed;
    for (const auto& [strText, nCommand] : m_vecMenus.back())
        if (nCommand != 0 && (::GetMenuState(hPopup, static_cast<UINT>(nCommand), MF_BYCOMMAND) &
                              (MF_GRAYED | MF_DISABLED)) != 0)
            vecGrayed.push_back(nCommand);
    m_vecGrayedCommands.push_back(vecGrayed);
    // A greyed answer gives 0, which TrackPopupMenu also returns under TPM_RETURNCMD when nothing
    // is chosen.
    for (int nCommand : vecGrayed)
        if (nCommand == m_nMenuAnswer)
            return 0;
    return m_nMenuAnswer;
}

void CTestLumvexDlg::RunPictureDlg(CPictureDlg& dlg) {
    HWND hWnd = dlg.Create(GetSafeHwnd());
    if (hWnd == nullptr)
        return;
    // All measurements are taken before End closes the window. The picture's rectangle stays in
    // client coordinates, the others are in screen coordinates.
    CShownPicture shown{};
    shown.m_rcPicture = dlg.PictureRect();
    shown.m_nWidth = shown.m_rcPicture.right - shown.m_rcPicture.left;
    shown.m_nHeight = shown.m_rcPicture.bottom - shown.m_rcPicture.top;
    shown.m_strCaption = GetWindowTextUtf8(hWnd);
    ::GetClientRect(hWnd, &shown.m_rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&shown.m_rcClient), 2);
    ::GetWindowRect(hWnd, &shown.m_rcWindow);
    ::GetWindowRect(GetSafeHwnd(), &shown.m_rcOwner);
    shown.m_nCloseBoxLeft = CloseBoxLeft(hWnd);
    m_vecPictures.push_back(shown);
    dlg.End(IDCANCEL);
}

int CTestTaskDlg::RunPopupMenu(HMENU hPopup, POINT) {
    m_vecMenus.push_back(MenuItems(hPopup));
    return m_nMenuAnswer;
}
