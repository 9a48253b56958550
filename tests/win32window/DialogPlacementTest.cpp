// Where the dialogs open: centred over their owner, kept inside the owner's
// monitor's work area.

#include "TestDialogs.h"
#include "WindowGeometry.h"
#include "WindowTesting.h"

#include "win32/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {
std::string RectText(const RECT& rc) {
    return std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " +
           std::to_string(rc.right) + ", " + std::to_string(rc.bottom);
}
} // namespace

TEST(DialogPlacementTest, CentredOverTheOwnerAndPushedIntoTheWorkArea) {
    const RECT rcScreen{0, 0, 1280, 1000};
    const struct {
        const char* pszCase;
        RECT rcWindow;
        RECT rcOwner;
        RECT rcWork;
        RECT rcExpected;
    } cases[] = {
        {"inside", {0, 0, 200, 100}, {100, 100, 700, 500}, rcScreen, {300, 250, 500, 350}},
        {"odd sizes", {5, 5, 6, 6}, {0, 0, 4, 4}, rcScreen, {1, 1, 2, 2}},
        {"owner off the right and bottom",
         {0, 0, 400, 300},
         {1100, 900, 1500, 1100},
         rcScreen,
         {880, 700, 1280, 1000}},
        {"owner off the left and top",
         {0, 0, 400, 300},
         {-300, -200, 100, 100},
         rcScreen,
         {0, 0, 400, 300}},
        {"larger than the work area",
         {0, 0, 1500, 1200},
         {100, 100, 700, 500},
         rcScreen,
         {0, 0, 1500, 1200}},
        {"work area away from the origin",
         {0, 0, 200, 100},
         {0, 0, 100, 100},
         {50, 40, 900, 700},
         {50, 40, 250, 140}},
        {"on a monitor left of the main one",
         {0, 0, 200, 100},
         {-1000, 100, -400, 500},
         {-1280, 0, 0, 1000},
         {-800, 250, -600, 350}},
    };
    for (const auto& c : cases) {
        const RECT rc = CenteredRect(c.rcWindow, c.rcOwner, c.rcWork);
        EXPECT_EQ(RectText(rc), RectText(c.rcExpected)) << c.pszCase;
    }
}

// The About box and the task manager over the main window, wherever it stands.
TEST(DialogPlacementTest, AboutBoxAndTaskManagerOpenOverTheMainWindow) {
    CTestLumvexDlg owner;
    ASSERT_NE(owner.Create(nullptr), nullptr);
    ::ShowWindow(owner.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    PumpMessages();
    RECT rcOwner{};
    ::GetWindowRect(owner.GetSafeHwnd(), &rcOwner);
    const RECT rcWork = WorkAreaOf(owner.GetSafeHwnd());
    const int nOwnerWidth = rcOwner.right - rcOwner.left;
    const int nOwnerHeight = rcOwner.bottom - rcOwner.top;
    ASSERT_LT(nOwnerWidth, rcWork.right - rcWork.left);

    const struct {
        const char* pszDialog;
        std::function<std::unique_ptr<CDialogBase>()> make;
    } dialogs[] = {
        {"about", [] { return std::make_unique<CTestAboutDlg>(); }},
        {"task manager", [] { return std::make_unique<CTestTaskDlg>(); }},
    };
    // Where the main window stands: well inside the screen, then mostly off
    // its bottom right corner, where a centred dialog would leave the screen.
    const POINT places[] = {{rcWork.left + 150, rcWork.top + 100},
                            {rcWork.right - nOwnerWidth / 4, rcWork.bottom - nOwnerHeight / 4}};
    for (const POINT& ptPlace : places) {
        ::SetWindowPos(owner.GetSafeHwnd(), nullptr, ptPlace.x, ptPlace.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::GetWindowRect(owner.GetSafeHwnd(), &rcOwner);
        const bool bInside = Contains(rcWork, rcOwner);
        for (const auto& dialog : dialogs) {
            SCOPED_TRACE(std::string(dialog.pszDialog) + " over " + RectText(rcOwner));
            const std::unique_ptr<CDialogBase> pDlg = dialog.make();
            HWND hWnd = pDlg->Create(owner.GetSafeHwnd());
            ASSERT_NE(hWnd, nullptr);
            RECT rc{};
            ::GetWindowRect(hWnd, &rc);
            EXPECT_TRUE(Contains(rcWork, rc)) << RectText(rc);
            if (bInside) {
                const POINT ptCentre = DoubleCentre(rc);
                const POINT ptOwner = DoubleCentre(rcOwner);
                EXPECT_LE(std::abs(ptCentre.x - ptOwner.x), 2) << RectText(rc);
                EXPECT_LE(std::abs(ptCentre.y - ptOwner.y), 2) << RectText(rc);
            } else {
                // As near to the owner as the screen lets it be.
                EXPECT_EQ(rc.right, rcWork.right) << RectText(rc);
                EXPECT_EQ(rc.bottom, rcWork.bottom) << RectText(rc);
            }
            pDlg->End(IDCANCEL);
        }
    }
}

// A title needs room as its text grows, up to the screen's width and no further.
TEST(DialogPlacementTest, TheCaptionWidthGrowsWithTheTitleUpToTheWorkArea) {
    CTestAboutDlg dlg;
    HWND hWnd = dlg.Create(nullptr);
    ASSERT_NE(hWnd, nullptr);
    const RECT rcWork = WorkAreaOf(hWnd);
    const std::string strShort = "图标\\1\\英语（美国） 0x0409";
    const int nShort = CaptionWidth(hWnd, strShort);
    EXPECT_GT(nShort, CaptionTextWidth(strShort));
    EXPECT_GT(CaptionWidth(hWnd, strShort + strShort), nShort);
    std::string strLong;
    while (CaptionTextWidth(strLong) <= rcWork.right - rcWork.left)
        strLong += strShort;
    EXPECT_EQ(CaptionWidth(hWnd, strLong), rcWork.right - rcWork.left);
}
