// The main dialog: start-up, the load flow's texts and boxes, the tree, every
// view and detail list against the core's rows, and the keys that end it.

#include "LumvexVersion.h"
#include "MainDlgFixture.h"

#include "app/ProductInfo.h"
#include "cmn/platform/WideText_win32.h"
#include "views/ListRequests.h"
#include "views/TreeMenus.h"
#include "win32/WindowText.h"

#include "Fixtures.h"
#include "TempFile.h"

#include <algorithm>
#include <filesystem>

namespace {
// The version macro must be a string literal, as it is joined to the name at compile time. A
// loaded file adds " [path]" to this title.
const std::string kBaseTitle = "Lumvex " LUMVEX_VERSION;

// Walks the tree depth first with a stack of its own and leaves out the root. Children are pushed
// last to first so that the first one is popped next: for A with children A1 and A2, followed by
// B, the stack starts as B, A and the result is A, A1, A2, B.
std::vector<std::string> CoreTreeTexts(const std::string& strPath) {
    CPeImage image;
    EXPECT_EQ(image.LoadFile(strPath.c_str()), 0);
    CPeTreeContent tree;
    BuildTree(tree, image);
    std::vector<std::string> vecTexts;
    std::vector<const PeTreeNode*> vecStack;
    for (int i = tree.Root()->ChildCount() - 1; i >= 0; --i)
        vecStack.push_back(tree.Root()->ChildAt(i));
    while (!vecStack.empty()) {
        const PeTreeNode* pNode = vecStack.back();
        vecStack.pop_back();
        vecTexts.push_back(pNode->strText);
        for (int i = pNode->ChildCount() - 1; i >= 0; --i)
            vecStack.push_back(pNode->ChildAt(i));
    }
    return vecTexts;
}

// With bDetail the result is the lists reached through a node's menu, without it the views that a
// click shows. Both come from a fresh parse of the file, not from the dialog.
std::vector<CListRequest> CoreRequests(const std::string& strPath, bool bDetail) {
    CPeImage image;
    EXPECT_EQ(image.LoadFile(strPath.c_str()), 0);
    CPeTreeContent tree;
    BuildTree(tree, image);
    return bDetail ? DetailRequests(tree) : ViewRequests(tree);
}

// The command of the menu item that shows the request's list; 0 for none.
int DetailCommand(const CListRequest& request) {
    // The kind alone is not enough for the lookup: the selector tells apart the lists that one
    // node's menu offers.
    const TreeMenuItem* pItem = FindTreeMenuItem(request.nKind, request.nSelector);
    return pItem != nullptr ? pItem->m_nCommand : 0;
}

// Call this only for a kind that has a menu, because the result of FindTreeMenu is dereferenced at
// once. The pairs keep the menu's order, so a comparison also fails when items are swapped.
MenuItemList CoreMenuItems(NodeKind nKind) {
    MenuItemList items;
    for (const TreeMenuItem& item : FindTreeMenu(nKind)->m_items)
        items.emplace_back(item.m_pszText, item.m_nCommand);
    return items;
}

// The view test and the detail list test both run over these images, so a file added here is
// checked by both.
const char* const kViewFixtures[] = {"exports.dll", "hello.exe", "ordinal.exe", "norelocs.exe"};
} // namespace

// TEST_F names the suite after the class, so this empty type gives the tests their own suite name
// on top of the shared fixture.
class MainDlgTest : public MainDlgFixture {};

TEST_F(MainDlgTest, StartsWithWelcomeTextBaseTitleAndEmptyPanes) {
    EXPECT_EQ(Title(), kBaseTitle);
    EXPECT_EQ(StatusLine(),
              std::string("欢迎使用该软件。关于该软件的最新动态请访问: ") + product::kWebPage);
    EXPECT_EQ(TreeView_GetCount(TreeWnd()), 0u);
    // Columns are counted, not rows: before a view is shown the list has no headings either.
    EXPECT_EQ(ListColumnCount(ListWnd()), 0);
    EXPECT_NE(::SendMessageW(Dlg(), WM_GETICON, ICON_BIG, 0), 0);
    // Argument 0 is the test program's path, so the history was asked for.
    EXPECT_EQ(m_dlg.m_nHistoryLoads, 1);
}

TEST_F(MainDlgTest, LoadShowsTitleStatusPathAndTheCoresTree) {
    const std::string strPath = FixturePath("exports.dll");
    ASSERT_TRUE(LoadFixture("exports.dll"));
    EXPECT_EQ(Title(), kBaseTitle + " [" + strPath + "]");
    EXPECT_EQ(StatusLine(), "[文件路径 : " + strPath + "]  !!!!加载成功!!!!");
    EXPECT_EQ(GetWindowTextUtf8(Item(IDC_COMBO_PATH)), strPath);
    EXPECT_TRUE(m_dlg.m_vecBoxes.empty());

    std::vector<std::string> vecShown;
    for (HTREEITEM hItem : TreeItems(TreeWnd()))
        vecShown.push_back(TreeItemText(TreeWnd(), hItem));
    // The comparison is by position, so a node in the wrong place fails just as a wrong text does.
    EXPECT_EQ(vecShown, CoreTreeTexts(strPath));

    // "头部" opens fully, "数据目录详细信息" by one level.
    HTREEITEM hHeaders = TreeView_GetRoot(TreeWnd());
    // The two groups are found by position, as the first and second top-level nodes, so a new node
    // between them would break the checks below.
    HTREEITEM hDetails = TreeView_GetNextSibling(TreeWnd(), hHeaders);
    const auto isOpen = [this](HTREEITEM hItem) {
        return (TreeView_GetItemState(TreeWnd(), hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    EXPECT_TRUE(isOpen(hHeaders));
    EXPECT_TRUE(isOpen(hDetails));
    // One level means that the group shows its children while its first child stays closed.
    EXPECT_FALSE(isOpen(TreeView_GetChild(TreeWnd(), hDetails)));
}

// Opening the groups scrolls the tree to their last children; after a load
// the tree starts at its first node all the same.
TEST_F(MainDlgTest, TreeStartsAtItsFirstNodeAfterALoad) {
    // Wine's own DLLs have more top-level nodes than the tree shows at once.
    for (const std::string& strPath :
         {FixturePath("resources.exe"),
          std::string("/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll"),
          std::string("/usr/lib/i386-linux-gnu/wine/i386-windows/shell32.dll")}) {
        SCOPED_TRACE(strPath);
        m_dlg.LoadPeFile(strPath);
        PumpMessages();
        ASSERT_TRUE(m_dlg.Document().IsLoaded());
        // The position is checked in two ways: the topmost visible item must be the first node,
        // and the scroll bar must stand at 0.
        EXPECT_EQ(TreeView_GetFirstVisible(TreeWnd()), TreeView_GetRoot(TreeWnd()));
        EXPECT_EQ(::GetScrollPos(TreeWnd(), SB_VERT), 0);
    }
}

// Paths longer than the box that differ only at their ends, as in a deep
// build tree: the drop-down shows each of them whole.
TEST_F(MainDlgTest, TheDropDownIsWideEnoughForEveryPath) {
    CTempDir dir;
    const std::string strDeep =
        dir.FilePath("deb.mingw-posix-12-build-tree-with-a-name-far-longer-than-the-path-box");
    // The paths are UTF-8. On Windows a plain narrow string would be read in the system's code
    // page, so each one goes through u8path.
    std::filesystem::create_directory(std::filesystem::u8path(strDeep));
    std::vector<std::string> vecPaths;
    for (const char* pszName : {"a.dll", "b.dll", "c.dll"}) {
        vecPaths.push_back(strDeep + "\\" + pszName);
        // Copies of a real DLL are needed because each path has to load before the test goes on to
        // measure the list.
        std::filesystem::copy_file(std::filesystem::u8path(FixturePath("exports.dll")),
                                   std::filesystem::u8path(vecPaths.back()));
        m_dlg.LoadPeFile(vecPaths.back());
        ASSERT_TRUE(m_dlg.Document().IsLoaded()) << vecPaths.back();
    }
    HWND hCombo = Item(IDC_COMBO_PATH);
    // Three different paths loaded into an empty history make three entries; a leftover or a
    // dropped one would change the count.
    ASSERT_EQ(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 3);
    HDC hDC = ::GetDC(hCombo);
    // A fresh device context has the default font, which would give widths that the combo box does
    // not use. The old font is selected again before the context is released.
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
    // Else a drop-down as narrow as the box would show them whole too.
    ASSERT_GT(nWidest, rcBox.right - rcBox.left);

    // This is the width the combo box reports. It must exceed the widest text, as the list's frame
    // takes some of it.
    const auto nDropped = static_cast<int>(::SendMessageW(hCombo, CB_GETDROPPEDWIDTH, 0, 0));
    EXPECT_GT(nDropped, nWidest);
    // The list the user sees when it drops down.
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless cbSize is set before the call.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(hCombo, &info));
    ::SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    RECT rcList{};
    ::GetClientRect(info.hwndList, &rcList);
    ::SendMessageW(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    PumpMessages();
    // Equality is enough here, because the client area already excludes the borders and a scroll
    // bar: a text exactly this wide still fits.
    EXPECT_GE(rcList.right - rcList.left, nWidest);
}

// A good image goes in first so that the title and the tree have something to lose; on a fresh
// dialog those checks would pass without a load clearing them.
TEST_F(MainDlgTest, FailedLoadShowsTheBoxAndLeavesNothingOfTheOldImage) {
    ASSERT_TRUE(LoadFixture("exports.dll"));
    const std::string strMissing = FixturePath("no-such-file.dll");
    m_dlg.LoadPeFile(strMissing);
    const std::string strText = "[文件路径 : " + strMissing + "] 路径不存在或不是标准得Pe文件!";
    // Fatal, because the next lines index element 0. It also shows that a single failure opens a
    // single box.
    ASSERT_EQ(m_dlg.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecBoxes[0].m_strText, strText);
    EXPECT_EQ(m_dlg.m_vecBoxes[0].m_strCaption, "--->加载文件失败<---");
    EXPECT_EQ(StatusLine(), strText);
    EXPECT_EQ(Title(), kBaseTitle);
    EXPECT_EQ(TreeView_GetCount(TreeWnd()), 0u);
    EXPECT_EQ(ListColumnCount(ListWnd()), 0);
    EXPECT_EQ(ListView_GetItemCount(ListWnd()), 0);
}

TEST_F(MainDlgTest, OpenLoadsTheChosenFileOrWhatThePathFieldHolds) {
    // Cancelled with an empty path field: the empty path fails.
    ::SendMessageW(Item(IDC_BTN_OPEN), BM_CLICK, 0, 0);
    ASSERT_EQ(m_dlg.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecBoxes[0].m_strText, "[文件路径 : ] 路径不存在或不是标准得Pe文件!");

    const std::string strPath = FixturePath("hello.exe");
    m_dlg.m_strOpenAnswer = strPath;
    ::SendMessageW(Item(IDC_BTN_OPEN), BM_CLICK, 0, 0);
    EXPECT_EQ(Title(), kBaseTitle + " [" + strPath + "]");

    // Cancelled now: the path field still names hello.exe, which loads again.
    m_dlg.m_strOpenAnswer.reset();
    ::SendMessageW(Item(IDC_BTN_OPEN), BM_CLICK, 0, 0);
    EXPECT_EQ(Title(), kBaseTitle + " [" + strPath + "]");
    // The count is still 1 from the cancelled open at the start, so neither of the later loads
    // opened a box.
    EXPECT_EQ(m_dlg.m_vecBoxes.size(), 1u);
}

TEST_F(MainDlgTest, AnalyzeLoadsTheTypedPathAndPutsItFirstInTheHistory) {
    const std::string strPath = FixturePath("ordinal.exe");
    ASSERT_TRUE(LoadFixture("hello.exe"));
    // Setting the text stands for typing and loads nothing by itself; the button click below has
    // to read it from the field.
    SetWindowTextUtf8(Item(IDC_COMBO_PATH), strPath);
    ::SendMessageW(Item(IDC_BTN_ANALYZE), BM_CLICK, 0, 0);
    EXPECT_EQ(Title(), kBaseTitle + " [" + strPath + "]");
    HWND hCombo = Item(IDC_COMBO_PATH);
    // One entry comes from loading hello.exe and one from the analysed ordinal.exe.
    ASSERT_EQ(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 2);
    // CB_GETLBTEXT takes no buffer size, so the buffer must be large enough beforehand. The string
    // keeps its 512 characters after the call, which is why c_str() is used below to stop at the
    // terminator.
    std::wstring strFirst(512, L'\0');
    ::SendMessageW(hCombo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(strFirst.data()));
    EXPECT_EQ(Utf8FromWide(strFirst.c_str()), strPath);
}

// Visits the views by the core's list of requests rather than by the tree's items, so a node that
// the dialog failed to create is noticed as a null item.
TEST_F(MainDlgTest, EveryNodesViewShowsTheCoresRowsAndCount) {
    for (const char* pszFixture : kViewFixtures) {
        SCOPED_TRACE(pszFixture);
        ASSERT_TRUE(LoadFixture(pszFixture));
        const std::string strPath = FixturePath(pszFixture);
        for (const CListRequest& request : CoreRequests(strPath, false)) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << KindNumber(request.nKind) << " index " << request.nIndex);
            HTREEITEM hItem = FindItem(request.nKind, request.nIndex);
            ASSERT_NE(hItem, nullptr);
            ClickItem(hItem);
            int nCount = 0;
            // CoreRows also sets nCount through its last argument, so it has to run before the
            // status line is compared.
            const RowTexts expected =
                CoreRows(strPath, false, request.nKind, request.nIndex, 0, nCount);
            EXPECT_EQ(StatusLine(), "列表个数 : " + std::to_string(nCount));
            EXPECT_EQ(ListRows(ListWnd()), expected);
            EXPECT_EQ(ListColumnCount(ListWnd()), 5);
            // Compared as a whole, so an extra style fails as well as a missing one.
            EXPECT_EQ(ListView_GetExtendedListViewStyle(ListWnd()),
                      static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
        }
    }
}

// A PE32+ DLL of the system: a 64-bit program reaches the 64-bit kernel32 in
// system32; a 32-bit one is redirected there to the 32-bit file and reaches
// the 64-bit one through sysnative, which a 32-bit prefix does not have.
TEST_F(MainDlgTest, ASixtyFourBitSystemDllShowsTheCoresRows) {
    const std::string strPath = sizeof(void*) == 8 ? "C:\\windows\\system32\\kernel32.dll"
                                                   : "C:\\windows\\sysnative\\kernel32.dll";
    m_dlg.LoadPeFile(strPath);
    PumpMessages();
    const CPeImage& image = m_dlg.Document().Image();
    if (!image.IsLoaded())
        GTEST_SKIP() << strPath << " does not load: no 64-bit prefix";
    // Makes sure that the 64-bit file was reached; if redirection gave the 32-bit one, the rows
    // could agree and prove nothing about PE32+.
    ASSERT_TRUE(IsPe32Plus(image.Reader()));
    for (const CListRequest& request : CoreRequests(strPath, false)) {
        // Keeps the run to four kinds of view, among them the optional header, whose PE32+ form
        // has 64-bit fields.
        if (request.nKind != NodeKind::OptionalHeader && request.nKind != NodeKind::SectionHeader &&
            request.nKind != NodeKind::ImportDescriptor &&
            request.nKind != NodeKind::ExceptionTable)
            continue;
        SCOPED_TRACE(testing::Message()
                     << "kind " << KindNumber(request.nKind) << " index " << request.nIndex);
        HTREEITEM hItem = FindItem(request.nKind, request.nIndex);
        ASSERT_NE(hItem, nullptr);
        ClickItem(hItem);
        int nCount = 0;
        const RowTexts expected =
            CoreRows(strPath, false, request.nKind, request.nIndex, 0, nCount);
        // Two empty lists would compare equal, so each view must also have rows.
        EXPECT_GT(nCount, 0);
        EXPECT_EQ(StatusLine(), "列表个数 : " + std::to_string(nCount));
        EXPECT_EQ(ListRows(ListWnd()), expected);
    }
    // The loop visits just the requests that exist, so a tree without an exception table would
    // pass unnoticed. This check demands the node.
    HTREEITEM hExceptions = FindItem(NodeKind::ExceptionTable, 0);
    ASSERT_NE(hExceptions, nullptr);
}

TEST_F(MainDlgTest, GroupNodesLeaveTheListAndTheStatusAsTheyWere) {
    ASSERT_TRUE(LoadFixture("exports.dll"));
    ClickItem(FindItem(NodeKind::FileHeader, 0));
    const std::string strStatus = StatusLine();
    const RowTexts rows = ListRows(ListWnd());
    // The file header has seven fields. The fixed count also proves that the click replaced the
    // load message, so there is a real state for the groups to leave alone.
    ASSERT_EQ(strStatus, "列表个数 : 7");
    for (HTREEITEM hItem : TreeItems(TreeWnd())) {
        // GetNodeKind needs a place for the index, but only the kind matters here.
        int nIndex = -1;
        if (m_dlg.Tree().GetNodeKind(hItem, nIndex) != NodeKind::Group)
            continue;
        ClickItem(hItem);
        EXPECT_EQ(StatusLine(), strStatus) << TreeItemText(TreeWnd(), hItem);
        EXPECT_EQ(ListRows(ListWnd()), rows);
    }
}

TEST_F(MainDlgTest, EveryDetailListComesFromItsNodesMenu) {
    for (const char* pszFixture : kViewFixtures) {
        SCOPED_TRACE(pszFixture);
        ASSERT_TRUE(LoadFixture(pszFixture));
        const std::string strPath = FixturePath(pszFixture);
        for (const CListRequest& request : CoreRequests(strPath, true)) {
            SCOPED_TRACE(testing::Message() << "kind " << KindNumber(request.nKind) << " index "
                                            << request.nIndex << " selector " << request.nSelector);
            HTREEITEM hItem = FindItem(request.nKind, request.nIndex);
            ASSERT_NE(hItem, nullptr);
            // Clearing first makes the size check below count the menus of this right click alone.
            m_dlg.m_vecMenus.clear();
            // The answer must be in place before the right click, since the command is taken while
            // that click is handled. A request without a menu item gives 0, which chooses nothing.
            m_dlg.m_nMenuAnswer = DetailCommand(request);
            RightClickItem(hItem);
            ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
            // The whole menu is compared, not just the item that was chosen.
            EXPECT_EQ(m_dlg.m_vecMenus[0], CoreMenuItems(request.nKind));
            EXPECT_EQ(TreeView_GetSelection(TreeWnd()), hItem);
            int nCount = 0;
            // The selector is passed on here, unlike in the view test, because detail lists of one
            // node can differ by it alone.
            const RowTexts expected =
                CoreRows(strPath, true, request.nKind, request.nIndex, request.nSelector, nCount);
            EXPECT_EQ(StatusLine(), "列表个数 : " + std::to_string(nCount));
            EXPECT_EQ(ListRows(ListWnd()), expected);
            EXPECT_EQ(ListView_GetExtendedListViewStyle(ListWnd()),
                      static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
        }
    }
}

TEST_F(MainDlgTest, RightClickOnANodeWithoutMenuSelectsItOnly) {
    ASSERT_TRUE(LoadFixture("exports.dll"));
    // Gives the list known rows, so that the last check can tell whether the right click replaced
    // them.
    ClickItem(FindItem(NodeKind::DosHeader, 0));
    const RowTexts rows = ListRows(ListWnd());
    HTREEITEM hSection = FindItem(NodeKind::SectionHeader, 1);
    ASSERT_NE(hSection, nullptr);
    RightClickItem(hSection);
    EXPECT_TRUE(m_dlg.m_vecMenus.empty());
    EXPECT_EQ(TreeView_GetSelection(TreeWnd()), hSection);
    EXPECT_EQ(ListRows(ListWnd()), rows);
}

// With the keyboard alone: Shift+F10 and the Menu key open the selected
// node's menu as a right click does, and the tree's own WM_CONTEXTMENU too;
// moving the selection leaves the list as it is.
TEST_F(MainDlgTest, MenuKeysOpenTheSelectedNodesMenu) {
    ASSERT_TRUE(LoadFixture("exports.dll"));
    ClickItem(FindItem(NodeKind::DosHeader, 0));
    const RowTexts dosRows = ListRows(ListWnd());
    HTREEITEM hExport = FindItem(NodeKind::ExportDirectory, 0);
    ASSERT_NE(hExport, nullptr);
    int nExportRows = 0;
    const RowTexts exportRows =
        CoreRows(FixturePath("exports.dll"), true, NodeKind::ExportDirectory, 0, 0, nExportRows);
    // PreTranslateMessage is called directly, with no real key press behind it, so Shift has to be
    // set by hand in this thread's key table. The high bit, 0x80, marks a key as down. The table
    // is read first so that the other keys keep their state.
    const auto setShift = [](bool bDown) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        state[VK_SHIFT] = bDown ? 0x80 : 0;
        ::SetKeyboardState(state);
    };
    const struct {
        const char* pszName;
        UINT nMessage;
        WPARAM wKey;
        bool bShift;
    } keys[] = {
        {"Shift+F10", WM_SYSKEYDOWN, VK_F10, true},
        {"Menu", WM_KEYDOWN, VK_APPS, false},
        {"WM_CONTEXTMENU", WM_CONTEXTMENU, 0, false},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.pszName);
        // After the first round the list still holds the export rows. Going back to the DOS header
        // means that the final check passes only if this round's key brought them in again.
        ClickItem(FindItem(NodeKind::DosHeader, 0));
        // The keyboard moves the selection: the list keeps the DOS header's rows.
        TreeView_SelectItem(TreeWnd(), hExport);
        PumpMessages();
        ASSERT_EQ(ListRows(ListWnd()), dosRows);
        m_dlg.m_vecMenus.clear();
        m_dlg.m_nMenuAnswer = kCmdViewExportItems;
        // This message goes straight to the dialog with the tree as its source. A position of -1
        // is how Windows says that the menu was asked for by keyboard, without a mouse point.
        if (key.nMessage == WM_CONTEXTMENU) {
            ::SendMessageW(Dlg(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(TreeWnd()),
                           static_cast<LPARAM>(-1));
        } else {
            setShift(key.bShift);
            MSG msg{TreeWnd(), key.nMessage, key.wKey, 0, 0, {}};
            // True means that the dialog has used up the key, so a message loop would not pass it
            // on to the tree.
            EXPECT_TRUE(m_dlg.PreTranslateMessage(msg));
            // Shift is let go at once; left down, it would carry over into the next key and turn
            // the plain F10 below into Shift+F10.
            setShift(false);
        }
        PumpMessages();
        ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
        EXPECT_EQ(m_dlg.m_vecMenus[0], CoreMenuItems(NodeKind::ExportDirectory));
        EXPECT_EQ(ListRows(ListWnd()), exportRows);
    }
    // F10 alone is the menu bar's key, and a node without a menu opens none.
    m_dlg.m_vecMenus.clear();
    // The export directory, which has a menu, was the last node selected, so it is the missing
    // Shift that must keep the menu closed. The return value is left unchecked, as only the
    // absence of a menu matters.
    MSG f10{TreeWnd(), WM_SYSKEYDOWN, VK_F10, 0, 0, {}};
    m_dlg.PreTranslateMessage(f10);
    TreeView_SelectItem(TreeWnd(), FindItem(NodeKind::DosHeader, 0));
    MSG apps{TreeWnd(), WM_KEYDOWN, VK_APPS, 0, 0, {}};
    // The Menu key is used up even when the node has no menu to open.
    EXPECT_TRUE(m_dlg.PreTranslateMessage(apps));
    PumpMessages();
    // One check serves both keys, since the record was not cleared between them.
    EXPECT_TRUE(m_dlg.m_vecMenus.empty());
}

TEST_F(MainDlgTest, EnterDoesNothingEscapeEndsWithoutSavingCloseSaves) {
    // Keyboard input in the path field goes to the combo box's inner edit window, its first child,
    // and not to the combo box itself.
    HWND hComboEdit = ::GetWindow(Item(IDC_COMBO_PATH), GW_CHILD);
    ASSERT_NE(hComboEdit, nullptr);
    // Enter is tried in the field, on a button and in the list, as a dialog would otherwise turn
    // it into its default command.
    for (HWND hTarget : {hComboEdit, Item(IDC_BTN_OPEN), ListWnd()}) {
        MSG msg{hTarget, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(m_dlg.PreTranslateMessage(msg));
    }
    EXPECT_TRUE(m_dlg.m_vecBoxes.empty());
    EXPECT_FALSE(m_dlg.IsEnded());

    ::SendMessageW(Dlg(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_dlg.IsEnded());
    // IDCANCEL is the command that Escape sends in a dialog, and it must leave the history
    // unsaved.
    EXPECT_EQ(m_dlg.m_nHistorySaves, 0);

    // The first dialog has ended by now, so closing needs a second one, whose counters start
    // afresh.
    CTestLumvexDlg second;
    ASSERT_NE(second.Create(nullptr), nullptr);
    ::SendMessageW(second.GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(second.IsEnded());
    EXPECT_EQ(second.m_nHistorySaves, 1);
}

TEST_F(MainDlgTest, AHundredThousandRowsNeedOnlyTheCount) {
    CPeListCtrl& list = m_dlg.FieldList();
    // Each column is a heading and a width, split by a comma, with a semicolon between columns.
    ASSERT_TRUE(list.SetColumnSpec("a, 60; b, 60"));
    constexpr int kRows = 100000;
    {
        // As a view fills the list: the control learns the count at the end.
        CListBulkChange bulk(m_dlg.FieldListView());
        // The rows are added inside the block so that the bulk change ends at its brace, before
        // the checks below read the control.
        for (int nRow = 0; nRow < kRows; ++nRow)
            list.AddRow({std::to_string(nRow), "x"});
    }
    EXPECT_EQ(ListView_GetItemCount(ListWnd()), kRows);
    // Rows count from 0, so the last one is 99999 and holds that number as its text. Reading it
    // shows that the cells can be reached up to the end.
    EXPECT_EQ(ListCellText(ListWnd(), kRows - 1, 0), std::to_string(kRows - 1));
    // The blank after the semicolon stays part of the second heading, hence " b".
    EXPECT_EQ(ListHeadings(ListWnd()), (std::vector<std::string>{"a", " b"}));
}
