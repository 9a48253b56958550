// The resources: the menus hold the core's texts and commands byte for byte,
// the dialogs their captions and template rectangles, the version its texts.

#include "LumvexVersion.h"
#include "TestDialogs.h"
#include "WindowTesting.h"

#include "ResourceIds.h"
#include "cmn/platform/WideText_win32.h"
#include "listctrl/ListCommandTexts.h"
#include "taskmgr/TaskMenu.h"
#include "views/PeListCtrl.h"
#include "views/TreeMenus.h"
#include "win32/WindowText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Gives the first popup of a menu resource as pairs of text and command, the form the tests build
// from the core's tables. A resource that does not load is one failure and an empty list, so
// nothing below touches a null handle.
MenuItemList ResourceMenu(int nMenuId) {
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(nMenuId));
    EXPECT_NE(hMenu, nullptr) << nMenuId;
    if (hMenu == nullptr)
        return {};
    // A menu resource loads as a bar, and the context menu is the popup at position 0. DestroyMenu
    // destroys the popup with the bar, so the items are copied first.
    MenuItemList items = MenuItems(::GetSubMenu(hMenu, 0));
    ::DestroyMenu(hMenu);
    return items;
}

struct ControlRect {
    int m_nId;
    RECT m_rcUnits; // left, top, width, height in dialog units
};

// A control's place in its dialog's client area, in dialog units converted the
// way the dialog manager converts them.
void ExpectControlRects(HWND hDlg, const std::vector<ControlRect>& vecRects) {
    for (const ControlRect& control : vecRects) {
        // The dialog manager converts the position and the size, not the edges.
        RECT rcExpected = control.m_rcUnits;
        ::MapDialogRect(hDlg, &rcExpected);
        // Rounding makes the difference. With a horizontal base unit of 6 pixels, left 7 and width
        // 101 become 11 and 152, so the right edge is 163; converting the edge 108 itself would
        // give 162.
        rcExpected.right += rcExpected.left;
        rcExpected.bottom += rcExpected.top;
        HWND hControl = ::GetDlgItem(hDlg, control.m_nId);
        // ASSERT_NE leaves only this helper, so the controls after a missing one go unchecked
        // while the calling test runs on.
        ASSERT_NE(hControl, nullptr) << control.m_nId;
        // GetWindowRect answers in screen coordinates; treating the rectangle as two points moves
        // both corners into the dialog's client area, where the expected values lie.
        RECT rc{};
        ::GetWindowRect(hControl, &rc);
        ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc.left, rcExpected.left) << control.m_nId;
        EXPECT_EQ(rc.top, rcExpected.top) << control.m_nId;
        EXPECT_EQ(rc.right, rcExpected.right) << control.m_nId;
        // A combo box's height is its edit field's, not the template's drop-down.
        if (control.m_nId != IDC_COMBO_PATH) {
            EXPECT_EQ(rc.bottom, rcExpected.bottom) << control.m_nId;
        }
    }
}

// Reads one string from the version resource of the running test program, as UTF-8. A missing
// resource, a missing key and an empty value all give an empty text.
std::string VersionText(const wchar_t* pszName) {
    std::wstring strPath(MAX_PATH, L'\0');
    strPath.resize(::GetModuleFileNameW(nullptr, strPath.data(), MAX_PATH));
    const DWORD cbInfo = ::GetFileVersionInfoSizeW(strPath.c_str(), nullptr);
    std::vector<BYTE> vecInfo(cbInfo);
    if (cbInfo == 0 || !::GetFileVersionInfoW(strPath.c_str(), 0, cbInfo, vecInfo.data()))
        return {};
    void* pValue = nullptr;
    UINT cchValue = 0;
    // The table's name is its language and code page in hexadecimal: 0804 is Chinese as used in
    // China, 04b0 is 1200, UTF-16. Strings filed under another pair are not found.
    const std::wstring strKey = std::wstring(L"\\StringFileInfo\\080404b0\\") + pszName;
    if (!::VerQueryValueW(vecInfo.data(), strKey.c_str(), &pValue, &cchValue) || cchValue == 0)
        return {};
    // pValue points into vecInfo, which ends with this function, so the text is converted into a
    // string of its own.
    return Utf8FromWide(static_cast<const wchar_t*>(pValue));
}
} // namespace

TEST(ResourcesTest, TreeListAndTaskMenusHoldTheCoresTextsAndCommands) {
    for (const TreeMenu& menu : TreeMenus()) {
        const TreeMenu* pMenu = &menu;
        MenuItemList expected;
        for (const TreeMenuItem& item : pMenu->m_items)
            expected.emplace_back(item.m_pszText, item.m_nCommand);
        EXPECT_EQ(ResourceMenu(pMenu->m_nMenuId), expected) << pMenu->m_nMenuId;
    }
    const MenuItemList listMenu{{std::string(kMenuSelectAll), kCmdSelectAll},
                                {std::string(kMenuCopyRows), kCmdCopyRows},
                                {std::string(kMenuCopyCell), kCmdCopyCell},
                                {"", 0},
                                {std::string(kMenuFind), kCmdFind}};
    EXPECT_EQ(ResourceMenu(IDR_MENU_LIST), listMenu);
    MenuItemList taskMenu;
    // A null text in the table becomes an empty one, as a std::string cannot be built from a null
    // pointer.
    for (const TaskMenuItem& item : kTaskMenuItems)
        taskMenu.emplace_back(item.m_pszText == nullptr ? "" : item.m_pszText, item.m_nCommand);
    EXPECT_EQ(ResourceMenu(kTaskMenuId), taskMenu);
}

TEST(ResourcesTest, MainDialogControlsSitAtTheTemplatesRectangles) {
    CTestLumvexDlg dlg;
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    ExpectControlRects(dlg.GetSafeHwnd(), {{IDC_BTN_OPEN, {7, 5, 50, 14}},
                                           {IDC_COMBO_PATH, {65, 5, 162, 126}},
                                           {IDC_BTN_ANALYZE, {234, 5, 50, 14}},
                                           {IDC_BTN_TASKMGR, {293, 5, 50, 14}},
                                           {IDC_BTN_ABOUT, {458, 5, 50, 14}},
                                           {IDC_TREE_PE, {7, 26, 101, 242}},
                                           {IDC_LIST_PE, {113, 26, 395, 241}},
                                           {IDC_EDIT_STATUS, {7, 270, 501, 12}}});
    const auto style = static_cast<DWORD>(::GetWindowLongW(dlg.GetDlgItem(IDC_LIST_PE), GWL_STYLE));
    // The view is a value in a two-bit field, not a flag: LVS_LIST is 3 and contains the bit of
    // LVS_REPORT, which is 1, so only the masked comparison tells them apart.
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_NE(style & LVS_OWNERDATA, 0u);
    EXPECT_EQ(GetWindowTextUtf8(dlg.GetDlgItem(IDC_BTN_TASKMGR)), "任务管理器(&R)");
    const auto exStyle = static_cast<DWORD>(::GetWindowLongW(dlg.GetSafeHwnd(), GWL_EXSTYLE));
    EXPECT_NE(exStyle & WS_EX_APPWINDOW, 0u);
}

TEST(ResourcesTest, TaskManagerAndAboutBoxHaveTheirCaptionsAndLayout) {
    CTestTaskDlg task;
    ASSERT_NE(task.Create(nullptr), nullptr);
    EXPECT_EQ(GetWindowTextUtf8(task.GetSafeHwnd()), "任务管理器");
    ExpectControlRects(task.GetSafeHwnd(), {{IDC_LIST_PROCESS, {7, 7, 337, 123}},
                                            {IDC_LIST_MODULE, {7, 135, 337, 122}},
                                            {IDC_EDIT_PROCESS_COUNT, {172, 262, 48, 12}},
                                            {IDC_EDIT_MODULE_COUNT, {286, 262, 50, 12}}});
    CTestAboutDlg about;
    ASSERT_NE(about.Create(nullptr), nullptr);
    EXPECT_EQ(GetWindowTextUtf8(about.GetSafeHwnd()), "关于 Lumvex");
    ExpectControlRects(about.GetSafeHwnd(), {{IDC_EDIT_PRODUCT, {34, 7, 127, 12}},
                                             {IDC_EDIT_VERSION, {54, 19, 98, 12}},
                                             {IDC_BTN_WEBPAGE, {54, 42, 108, 10}},
                                             {IDC_BTN_MAIL, {54, 55, 108, 10}},
                                             {IDOK, {178, 7, 50, 14}}});
}

TEST(ResourcesTest, VersionInformationNamesTheProduct) {
    // A missing version resource fails here too, as VersionText then gives an empty text.
    EXPECT_EQ(VersionText(L"ProductName"), "Lumvex");
    EXPECT_EQ(VersionText(L"ProductVersion"), LUMVEX_VERSION);
}
