// The field list's commands: menu 135, select all, copy rows and copy cell
// through the clipboard, and the system's find dialog down, up and not found.

#include "MainDlgFixture.h"

#include "listctrl/ListCommandTexts.h"
#include "win32/Clipboard.h"

#include "win32/WindowText.h"
#include <algorithm>

namespace {
// The find dialog's own controls.
constexpr int kFindText = 0x480;      // edt1
constexpr int kFindWholeWord = 0x410; // chx1
constexpr int kFindMatchCase = 0x411; // chx2
constexpr int kFindUp = 0x420;        // rad1
constexpr int kFindDown = 0x421;      // rad2

int SelectedCount(HWND hList) {
    return static_cast<int>(ListView_GetSelectedCount(hList));
}

std::vector<int> Selected(HWND hList) {
    std::vector<int> vecRows;
    int nRow = -1;
    while ((nRow = ListView_GetNextItem(hList, nRow, LVNI_SELECTED)) != -1)
        vecRows.push_back(nRow);
    return vecRows;
}
} // namespace

class ListCommandsTest : public MainDlgFixture {
protected:
    void SetUp() override {
        MainDlgFixture::SetUp();
        ASSERT_TRUE(LoadFixture("exports.dll"));
        HTREEITEM hItem = FindItem(NodeKind::OptionalHeader, 1);
        ASSERT_NE(hItem, nullptr);
        ClickItem(hItem);
        ASSERT_GT(ListView_GetItemCount(ListWnd()), 10) << StatusLine();
        // A focused row makes a selection mark, as a user's click would.
        ListView_SetItemState(ListWnd(), 0, LVIS_FOCUSED | LVIS_SELECTED,
                              LVIS_FOCUSED | LVIS_SELECTED);
        ListView_SetSelectionMark(ListWnd(), 0);
    }

    std::string RowLine(int nRow) const {
        std::string strLine;
        for (int nColumn = 0; nColumn < ListColumnCount(ListWnd()); ++nColumn)
            strLine += ListCellText(ListWnd(), nRow, nColumn) + "\t";
        return strLine + "\r\n";
    }

    void RightClick(int nRow, int nColumn, int nAnswer) {
        m_dlg.m_nMenuAnswer = nAnswer;
        SendItemNotify(Dlg(), ListWnd(), NM_RCLICK, nRow, nColumn);
        PumpMessages();
    }

    HWND OpenFind() {
        SendCtrlKey(ListWnd(), 'F');
        PumpMessages();
        return m_dlg.FieldListView().FindDialog();
    }

    void FindNext(HWND hFind, const std::string& strText, bool bDown, bool bWholeWord = false) {
        SetWindowTextUtf8(::GetDlgItem(hFind, kFindText), strText);
        ::CheckRadioButton(hFind, kFindUp, kFindDown, bDown ? kFindDown : kFindUp);
        ::CheckDlgButton(hFind, kFindWholeWord, bWholeWord ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(hFind, kFindMatchCase, BST_UNCHECKED);
        ::SendMessageW(::GetDlgItem(hFind, IDOK), BM_CLICK, 0, 0);
        PumpMessages();
    }
};

TEST_F(ListCommandsTest, RightClickShowsMenu135AndCopiesTheCellUnderIt) {
    RightClick(3, 2, ID_LIST_COPY_CELL);
    ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
    const MenuItemList expected{{std::string(kMenuSelectAll), kCmdSelectAll},
                                {std::string(kMenuCopyRows), kCmdCopyRows},
                                {std::string(kMenuCopyCell), kCmdCopyCell},
                                {"", 0},
                                {std::string(kMenuFind), kCmdFind}};
    EXPECT_EQ(m_dlg.m_vecMenus[0], expected);
    EXPECT_EQ(ReadClipboardText(Dlg()), ListCellText(ListWnd(), 3, 2));
    // Other programs can ask for the text in their code page.
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));

    // Below the rows the cell is empty, and so is the clipboard then.
    RightClick(-1, 1, ID_LIST_COPY_CELL);
    EXPECT_EQ(ReadClipboardText(Dlg()), "");
}

TEST_F(ListCommandsTest, NoMenuBeforeTheListHadARowToActFrom) {
    ListView_SetSelectionMark(ListWnd(), -1);
    RightClick(2, 1, ID_LIST_COPY_CELL);
    EXPECT_TRUE(m_dlg.m_vecMenus.empty());
    EXPECT_EQ(m_dlg.FieldList().m_findState.m_nCurItem, 0);
}

TEST_F(ListCommandsTest, CtrlCCopiesTheSelectedRowsInRowOrder) {
    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    ListView_SetItemState(ListWnd(), 5, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(ListWnd(), 2, LVIS_SELECTED, LVIS_SELECTED);
    SendCtrlKey(ListWnd(), 'C');
    EXPECT_EQ(ReadClipboardText(Dlg()), RowLine(2) + RowLine(5));

    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    SendCtrlKey(ListWnd(), 'C');
    EXPECT_EQ(ReadClipboardText(Dlg()), "");
}

// SizeOfHeaders' note holds tabs: the cell shows blanks, a copy the tabs.
TEST_F(ListCommandsTest, TabsShowAsBlanksAndCopyAsTabs) {
    const CSortListCtrl& list = m_dlg.FieldList();
    int nTabRow = -1;
    for (int nRow = 0; nRow < list.RowCount() && nTabRow < 0; ++nRow)
        if (std::string(list.CellText(nRow, 4)).find('\t') != std::string::npos)
            nTabRow = nRow;
    ASSERT_GE(nTabRow, 0);
    std::string strShown = list.CellText(nTabRow, 4);
    std::replace(strShown.begin(), strShown.end(), '\t', ' ');
    EXPECT_EQ(ListCellText(ListWnd(), nTabRow, 4), strShown);

    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    ListView_SetItemState(ListWnd(), nTabRow, LVIS_SELECTED, LVIS_SELECTED);
    SendCtrlKey(ListWnd(), 'C');
    EXPECT_NE(ReadClipboardText(Dlg()).find(std::string(list.CellText(nTabRow, 4)) + "\t\r\n"),
              std::string::npos);
}

TEST_F(ListCommandsTest, CtrlAAndTheMenuSelectEveryRow) {
    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    SendCtrlKey(ListWnd(), 'A');
    EXPECT_EQ(SelectedCount(ListWnd()), ListView_GetItemCount(ListWnd()));
    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    RightClick(1, 0, ID_LIST_SELECT_ALL);
    EXPECT_EQ(SelectedCount(ListWnd()), ListView_GetItemCount(ListWnd()));
    // Without Ctrl the letter is the list's own.
    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    ::SendMessageW(ListWnd(), WM_KEYDOWN, 'A', 0);
    EXPECT_LE(SelectedCount(ListWnd()), 1);
}

TEST_F(ListCommandsTest, FindGoesDownThenUpAndSaysWhenNothingIsFound) {
    HWND hFind = OpenFind();
    ASSERT_NE(hFind, nullptr);
    ASSERT_TRUE(::IsWindowVisible(hFind));
    // The screen has room beside the window: the dialog hides none of it.
    RECT rcFind{};
    RECT rcWindow{};
    RECT rcOverlap{};
    ::GetWindowRect(hFind, &rcFind);
    ::GetWindowRect(Dlg(), &rcWindow);
    EXPECT_FALSE(::IntersectRect(&rcOverlap, &rcFind, &rcWindow));
    // A second Ctrl+F leaves the open dialog as it is.
    EXPECT_EQ(OpenFind(), hFind);

    // "entry" finds AddressOfEntryPoint downwards from row 0.
    FindNext(hFind, "entry", true);
    ASSERT_EQ(Selected(ListWnd()).size(), 1u);
    const int nEntryRow = Selected(ListWnd())[0];
    EXPECT_NE(ListCellText(ListWnd(), nEntryRow, 2).find("AddressOfEntryPoint"), std::string::npos);
    EXPECT_TRUE(m_dlg.m_vecBoxes.empty());

    // With whole word nothing follows: the box names the text.
    FindNext(hFind, "entry", true, true);
    ASSERT_EQ(m_dlg.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecBoxes[0].m_strText, "查找内容 \"entry\" \r\n没有找到!!!!");
    EXPECT_EQ(Selected(ListWnd()), std::vector<int>{nEntryRow});

    // Upwards from the row after the match finds the same row again.
    FindNext(hFind, "entry", false);
    EXPECT_EQ(Selected(ListWnd()), std::vector<int>{nEntryRow});
    FindNext(hFind, "Magic", false);
    ASSERT_EQ(Selected(ListWnd()).size(), 1u);
    EXPECT_LT(Selected(ListWnd())[0], nEntryRow);
    EXPECT_EQ(m_dlg.m_vecBoxes.size(), 1u);

    // Closing the dialog lets Ctrl+F open a new one with the last text.
    ::SendMessageW(::GetDlgItem(hFind, IDCANCEL), BM_CLICK, 0, 0);
    PumpMessages();
    EXPECT_EQ(m_dlg.FieldListView().FindDialog(), nullptr);
    HWND hAgain = OpenFind();
    ASSERT_NE(hAgain, nullptr);
    EXPECT_EQ(GetWindowTextUtf8(::GetDlgItem(hAgain, kFindText)), "Magic");
    EXPECT_EQ(::IsDlgButtonChecked(hAgain, kFindUp), BST_CHECKED);
}
