// Big images in the window: a closed tree group shows its button and gets its
// children when it opens, a node inside a closed group can be selected, and
// select all, copy and find act on every row of a long list.

#include "MainDlgFixture.h"

#include "LongListImages.h"
#include "TempFile.h"
#include "cmn/platform/WideText_win32.h"
#include "views/TreeMenus.h"
#include "win32/Clipboard.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kBlocks = 300;
constexpr int kHandlers = 3000;

struct CItemState {
    int nChildFlag = 0; // cChildren: 1 when the item shows a button
    bool bExpanded = false;
};

CItemState StateOf(HWND hTree, HTREEITEM hItem) {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN | TVIF_STATE;
    item.stateMask = TVIS_EXPANDED;
    item.hItem = hItem;
    TreeView_GetItem(hTree, &item);
    return {item.cChildren, (item.state & TVIS_EXPANDED) != 0};
}

std::vector<std::string> ChildTexts(HWND hTree, HTREEITEM hParent) {
    std::vector<std::string> vecTexts;
    for (HTREEITEM hChild = TreeView_GetChild(hTree, hParent); hChild != nullptr;
         hChild = TreeView_GetNextSibling(hTree, hChild))
        vecTexts.push_back(TreeItemText(hTree, hChild));
    return vecTexts;
}

// The share of the list's rows area painted in a selection colour, as it is on the screen.
double SelectionShare(HWND hList) {
    RECT rc{};
    ::GetClientRect(hList, &rc);
    RECT rcHeader{};
    ::GetWindowRect(ListView_GetHeader(hList), &rcHeader);
    const int nTop = rcHeader.bottom - rcHeader.top;
    const int nWidth = rc.right;
    const int nHeight = rc.bottom - nTop;
    if (nWidth <= 0 || nHeight <= 0)
        return 0;
    HDC hDC = ::GetDC(hList);
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, nWidth, nHeight);
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(hMemDC, 0, 0, nWidth, nHeight, hDC, 0, nTop, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> vecPixels(static_cast<std::size_t>(nWidth) *
                                 static_cast<std::size_t>(nHeight));
    ::GetDIBits(hMemDC, hBitmap, 0, static_cast<UINT>(nHeight), vecPixels.data(), &info,
                DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
    ::ReleaseDC(hList, hDC);
    // A DIB pixel is 0x00RRGGBB, a COLORREF 0x00BBGGRR.
    const auto pixelOf = [](COLORREF colour) {
        return static_cast<DWORD>(GetRValue(colour)) << 16 |
               static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
    };
    const DWORD dwFocused = pixelOf(::GetSysColor(COLOR_HIGHLIGHT));
    const DWORD dwUnfocused = pixelOf(::GetSysColor(COLOR_BTNFACE));
    const auto nSelected = std::count_if(vecPixels.begin(), vecPixels.end(), [&](DWORD dwPixel) {
        return (dwPixel & 0xFFFFFF) == dwFocused || (dwPixel & 0xFFFFFF) == dwUnfocused;
    });
    return static_cast<double>(nSelected) / static_cast<double>(vecPixels.size());
}
} // namespace

class LongListTest : public MainDlgFixture {
protected:
    void SetUp() override {
        MainDlgFixture::SetUp();
        m_dlg.LoadPeFile(m_image.Path());
        PumpMessages();
        ASSERT_TRUE(m_dlg.Document().IsLoaded());
    }

    const PeTreeNode* Node(NodeKind eKind, int nIndex) {
        return FindTreeNode(*m_dlg.Presenter().Tree().Root(), eKind, nIndex);
    }

    // The group of the relocation blocks as the control shows it.
    HTREEITEM RelocationGroup() {
        const PeTreeNode* pBlock = Node(NodeKind::RelocationBlock, 0);
        return pBlock == nullptr ? nullptr : m_dlg.Tree().ItemOf(pBlock->pParent->hItem);
    }

    // The long list, by the load configuration's menu, with the focus on row 0.
    void ShowHandlerList() {
        const PeTreeNode* pNode = Node(NodeKind::LoadConfigDirectory, 0);
        ASSERT_NE(pNode, nullptr);
        m_dlg.m_nMenuAnswer = kCmdViewSafeSehHandlers;
        RightClickItem(m_dlg.Tree().ItemOf(pNode->hItem));
        ASSERT_EQ(ListView_GetItemCount(ListWnd()), kHandlers) << StatusLine();
        ListView_SetItemState(ListWnd(), 0, LVIS_FOCUSED | LVIS_SELECTED,
                              LVIS_FOCUSED | LVIS_SELECTED);
        ListView_SetSelectionMark(ListWnd(), 0);
    }

    // The copy of these rows: each cell followed by a tab, each line by CR LF.
    std::string CopyOf(const std::vector<int>& vecRows) {
        const CSortListCtrl& list = m_dlg.FieldList();
        std::string strText;
        for (int nRow : vecRows) {
            for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                strText.append(list.CellText(nRow, nColumn)).append("\t");
            strText += "\r\n";
        }
        return strText;
    }

    std::vector<int> Selected() const {
        std::vector<int> vecRows;
        int nRow = -1;
        while ((nRow = ListView_GetNextItem(ListWnd(), nRow, LVNI_SELECTED)) != -1)
            vecRows.push_back(nRow);
        return vecRows;
    }

    CTempFile m_image{LongListImage({.m_nSehHandlers = kHandlers,
                                     .m_nRelocationBlocks = kBlocks,
                                     .m_nEntriesPerBlock = 4,
                                     .m_nExports = 0}),
                      ".dll"};
};

TEST_F(LongListTest, AClosedGroupShowsItsButtonAndOpensWithEveryChildInOrder) {
    HTREEITEM hGroup = RelocationGroup();
    ASSERT_NE(hGroup, nullptr);
    EXPECT_EQ(TreeItemText(TreeWnd(), hGroup), tree_text::kRelocationTable);
    EXPECT_EQ(StateOf(TreeWnd(), hGroup).nChildFlag, 1);
    EXPECT_FALSE(StateOf(TreeWnd(), hGroup).bExpanded);

    // The user clicks the button left of the group's text.
    RECT rc{};
    std::memcpy(&rc, &hGroup, sizeof hGroup);
    ASSERT_TRUE(::SendMessageW(TreeWnd(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)));
    TVHITTESTINFO hit{};
    hit.pt = {rc.left - static_cast<LONG>(TreeView_GetIndent(TreeWnd())) / 2,
              (rc.top + rc.bottom) / 2};
    ASSERT_EQ(TreeView_HitTest(TreeWnd(), &hit), hGroup);
    ASSERT_NE(hit.flags & TVHT_ONITEMBUTTON, 0u);
    const LPARAM lPoint = MAKELPARAM(hit.pt.x, hit.pt.y);
    ::SendMessageW(TreeWnd(), WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessageW(TreeWnd(), WM_LBUTTONUP, 0, lPoint);
    PumpMessages();

    EXPECT_TRUE(StateOf(TreeWnd(), hGroup).bExpanded);
    std::vector<std::string> vecExpected;
    for (const auto& pChild :
         m_dlg.Presenter().Tree().FindNode(m_dlg.Tree().NodeOf(hGroup))->vecChildren)
        vecExpected.push_back(pChild->strText);
    ASSERT_EQ(vecExpected.size(), static_cast<std::size_t>(kBlocks));
    EXPECT_EQ(vecExpected.front(), "1");
    EXPECT_EQ(ChildTexts(TreeWnd(), hGroup), vecExpected);
    // A block has no children: no button.
    EXPECT_EQ(StateOf(TreeWnd(), TreeView_GetChild(TreeWnd(), hGroup)).nChildFlag, 0);

    // Closed and opened again, the group keeps its children once.
    TreeView_Expand(TreeWnd(), hGroup, TVE_COLLAPSE);
    TreeView_Expand(TreeWnd(), hGroup, TVE_EXPAND);
    EXPECT_EQ(ChildTexts(TreeWnd(), hGroup), vecExpected);
}

TEST_F(LongListTest, ANodeInsideAClosedGroupCanBeSelectedAndShowsItsList) {
    HTREEITEM hGroup = RelocationGroup();
    ASSERT_NE(hGroup, nullptr);
    ASSERT_FALSE(StateOf(TreeWnd(), hGroup).bExpanded);
    for (const int nBlock : {kBlocks - 1, 0, 137}) {
        SCOPED_TRACE(nBlock);
        const PeTreeNode* pNode = Node(NodeKind::RelocationBlock, nBlock);
        ASSERT_NE(pNode, nullptr);
        m_dlg.Tree().SelectNode(pNode->hItem);
        PumpMessages();
        HTREEITEM hSelected = TreeView_GetSelection(TreeWnd());
        EXPECT_EQ(m_dlg.Tree().NodeOf(hSelected), pNode->hItem);
        EXPECT_EQ(TreeItemText(TreeWnd(), hSelected), std::to_string(nBlock + 1));
        EXPECT_EQ(TreeView_GetParent(TreeWnd(), hSelected), hGroup);
        // The tree's menu acts on the selected node.
        m_dlg.ShowSelectedDetail(kDetailOnlyList);
        PumpMessages();
        int nCount = 0;
        const RowTexts expected = CoreRows(m_image.Path(), true, NodeKind::RelocationBlock, nBlock,
                                           kDetailOnlyList, nCount);
        EXPECT_EQ(StatusLine(), "列表个数 : " + std::to_string(nCount));
        EXPECT_EQ(ListRows(ListWnd()), expected);
    }
    EXPECT_EQ(ChildTexts(TreeWnd(), hGroup).size(), static_cast<std::size_t>(kBlocks));
    // A node of the image before is none of this tree.
    const TreeItem hOld = Node(NodeKind::RelocationBlock, 0)->hItem;
    m_dlg.LoadPeFile(m_image.Path());
    PumpMessages();
    EXPECT_EQ(m_dlg.Tree().ItemOf(hOld), nullptr);
}

TEST_F(LongListTest, CtrlAThenCtrlCCopiesEveryRowAndTheFocusStays) {
    ShowHandlerList();
    ListView_SetItemState(ListWnd(), 7, LVIS_FOCUSED, LVIS_FOCUSED);
    SendCtrlKey(ListWnd(), 'A');
    EXPECT_EQ(static_cast<int>(ListView_GetSelectedCount(ListWnd())), kHandlers);
    EXPECT_EQ(ListView_GetNextItem(ListWnd(), -1, LVNI_FOCUSED), 7);
    SendCtrlKey(ListWnd(), 'C');
    std::vector<int> vecAll(kHandlers);
    for (int i = 0; i < kHandlers; ++i)
        vecAll[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(ReadClipboardText(Dlg()), CopyOf(vecAll));
    EXPECT_TRUE(::IsWindowVisible(ListWnd()));
}

// Select all and clear stop the list's painting while they change every row:
// it paints again after each, and after every change of its contents.
TEST_F(LongListTest, TheListPaintsItsSelectionAfterSelectAllAndClear) {
    ShowHandlerList();
    ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
    ::UpdateWindow(ListWnd());
    const double dCleared = SelectionShare(ListWnd());
    SendCtrlKey(ListWnd(), 'A');
    ::UpdateWindow(ListWnd());
    const double dSelected = SelectionShare(ListWnd());
    EXPECT_GT(dSelected, 0.5) << "cleared: " << dCleared;
    EXPECT_LT(dCleared, 0.2);
    // Another list in its place, then the same again: painted each time.
    ClickItem(FindItem(NodeKind::DosHeader, 0));
    ShowHandlerList();
    SendCtrlKey(ListWnd(), 'A');
    ::UpdateWindow(ListWnd());
    EXPECT_GT(SelectionShare(ListWnd()), 0.5);
}

TEST_F(LongListTest, CtrlCCopiesExactlyTheSelectedRowsOfALongList) {
    ShowHandlerList();
    std::vector<int> vecAllButFirst;
    for (int i = 1; i < kHandlers; ++i)
        vecAllButFirst.push_back(i);
    const std::vector<std::vector<int>> cases = {
        {2, 5}, {0, kHandlers - 1}, {kHandlers - 1}, vecAllButFirst, {}};
    for (const std::vector<int>& vecRows : cases) {
        SCOPED_TRACE(testing::Message() << vecRows.size() << " rows");
        ListView_SetItemState(ListWnd(), -1, 0u, LVIS_SELECTED);
        for (int nRow : vecRows)
            ListView_SetItemState(ListWnd(), nRow, LVIS_SELECTED, LVIS_SELECTED);
        SendCtrlKey(ListWnd(), 'C');
        EXPECT_EQ(ReadClipboardText(Dlg()), CopyOf(vecRows));
    }
}

TEST_F(LongListTest, AFindAfterSelectAllLeavesTheFoundRowAloneSelected) {
    ShowHandlerList();
    SendCtrlKey(ListWnd(), 'A');
    ASSERT_EQ(static_cast<int>(ListView_GetSelectedCount(ListWnd())), kHandlers);
    // The last row's first cell, searched down from row 0 as a whole word.
    const std::string strText = ListCellText(ListWnd(), kHandlers - 1, 0);
    std::wstring strFind = WideFromUtf8(strText);
    FINDREPLACEW request{};
    request.lStructSize = sizeof(request);
    request.Flags = FR_FINDNEXT | FR_DOWN | FR_WHOLEWORD;
    request.lpstrFindWhat = strFind.data();
    m_dlg.FieldListView().OnFindReplace(request);
    PumpMessages();
    const std::vector<int> vecSelected = Selected();
    ASSERT_EQ(vecSelected.size(), 1u);
    std::string strFoundRow;
    for (int nColumn = 0; nColumn < ListColumnCount(ListWnd()); ++nColumn)
        strFoundRow += ListCellText(ListWnd(), vecSelected[0], nColumn) + "\t";
    EXPECT_NE(strFoundRow.find(strText), std::string::npos);
    EXPECT_TRUE(m_dlg.m_vecBoxes.empty());
}
