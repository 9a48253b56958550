#pragma once
// The window's dialogs with their modal steps replaced: message boxes, the
// file dialog, context menus, the About box and the task manager are recorded
// or answered by the test instead of waiting for a user.

#include "win32/AboutDlg.h"
#include "win32/LumvexDlg.h"
#include "win32/TaskDlg.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CShownBox {
    std::string m_strText;
    std::string m_strCaption;
};

using MenuItemList = std::vector<std::pair<std::string, int>>;

class CTestLumvexDlg : public CLumvexDlg {
public:
    std::vector<CShownBox> m_vecBoxes;
    std::optional<std::string> m_strOpenAnswer;
    // The command the next context menu returns, and the items it showed.
    int m_nMenuAnswer = 0;
    std::vector<MenuItemList> m_vecMenus;
    // The commands each menu showed greyed out; an answer among them, which no
    // user can choose, returns 0.
    std::vector<std::vector<int>> m_vecGrayedCommands;
    int m_nAboutRuns = 0;
    // The pictures the picture dialog opened with: the size the picture is
    // drawn at, the caption, and where the window stood, in screen coordinates.
    struct CShownPicture {
        int m_nWidth;
        int m_nHeight;
        std::string m_strCaption;
        RECT m_rcPicture; // in the client area
        RECT m_rcClient;
        RECT m_rcWindow;
        RECT m_rcOwner;
        // The left edge of the close box, found as the window's hit test sees it;
        // -1 when the caption has none.
        int m_nCloseBoxLeft;
    };
    std::vector<CShownPicture> m_vecPictures;
    std::optional<TaskResult> m_taskAnswer;
    int m_nHistoryLoads = 0;
    int m_nHistorySaves = 0;

protected:
    void ShowMessageBox(const std::string& strText, const std::string& strCaption) override;
    std::optional<std::string> AskOpenFileName() override { return m_strOpenAnswer; }
    int RunPopupMenu(HMENU hPopup, POINT ptScreen) override;
    void RunAboutBox() override { ++m_nAboutRuns; }
    // Created modeless, measured and closed again.
    void RunPictureDlg(CPictureDlg& dlg) override;
    std::optional<TaskResult> RunTaskDlg() override { return m_taskAnswer; }
    // The settings file beside the test program stays untouched.
    bool ReadPathHistory(const std::string&, CPathHistory&) override {
        ++m_nHistoryLoads;
        return false;
    }
    void WritePathHistory(const std::string&, const CPathHistory&) override { ++m_nHistorySaves; }
};

class CTestAboutDlg : public CAboutDlg {
public:
    std::vector<std::string> m_vecOpened;

protected:
    void OpenAddress(const std::string& strUrl) override { m_vecOpened.push_back(strUrl); }
};

class CTestTaskDlg : public CTaskDlg {
public:
    int m_nMenuAnswer = 0;
    std::vector<MenuItemList> m_vecMenus;
    // The commands each menu showed greyed out; an answer among them, which no
    // user can choose, returns 0.
    std::vector<std::vector<int>> m_vecGrayedCommands;

protected:
    int RunPopupMenu(HMENU hPopup, POINT ptScreen) override;
};
