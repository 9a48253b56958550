/*
 * Drives the main dialog through its own handlers and reads back what its windows show, so that a
 * test can compare this with rows worked out apart from the dialog. Loads and clicks end by
 * pumping messages, so queued work is handled before the caller looks at a window. CoreRows loads
 * the file again into a list of its own, so its rows owe nothing to what the dialog has shown
 * before.
 */
#include "MainDlgFixture.h"

#include "win32/WindowText.h"

#include "Fixtures.h"
#include "views/ListRequests.h"

#include <algorithm>

void MainDlgFixture::SetUp() {
    ASSERT_NE(m_dlg.Create(nullptr), nullptr);
    ::ShowWindow(Dlg(), SW_SHOW);
    ::UpdateWindow(Dlg());
    PumpMessages();
}

std::string MainDlgFixture::StatusLine() const {
    return GetWindowTextUtf8(Item(IDC_EDIT_STATUS));
}

std::string MainDlgFixture::Title() const {
    return GetWindowTextUtf8(Dlg());
}

bool MainDlgFixture::LoadFixture(const char* pszName) {
    m_dlg.LoadPeFile(FixturePath(pszName));
    PumpMessages();
    return m_dlg.FieldList().GetImage().IsLoaded();
}

HTREEITEM MainDlgFixture::FindItem(NodeKind eKind, int nIndex) const {
    for (HTREEITEM hItem : TreeItems(TreeWnd())) {
        int nItemIndex = -1;
        // GetNodeKind has to run first, since it fills nItemIndex; the && keeps that order.
        if (m_dlg.Tree().GetNodeKind(hItem, nItemIndex) == static_cast<int>(eKind) &&
            nItemIndex == nIndex)
            return hItem;
    }
    return nullptr;
}

void MainDlgFixture::ClickItem(HTREEITEM hItem) {
    m_dlg.OnTreeClickAt(TreeItemScreenPoint(TreeWnd(), hItem));
    PumpMessages();
}

void MainDlgFixture::RightClickItem(HTREEITEM hItem) {
    m_dlg.OnTreeRClickAt(TreeItemScreenPoint(TreeWnd(), hItem));
    PumpMessages();
}

RowTexts RowsOf(const CSortListCtrl& list) {
    RowTexts rows;
    for (int nRow = 0; nRow < list.RowCount(); ++nRow) {
        std::vector<std::string> vecCells;
        for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn) {
            // As the list view shows it: a tab as a blank.
            std::string strCell = list.CellText(nRow, nColumn);
            std::replace(strCell.begin(), strCell.end(), '\t', ' ');
            vecCells.push_back(std::move(strCell));
        }
        rows.push_back(std::move(vecCells));
    }
    return rows;
}

RowTexts MainDlgFixture::CoreRows(const std::string& strPath, bool bDetail, int nKind, int nIndex,
                                  int nSelector, int& nResult) const {
    CPeListCtrl list;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(list.GetImage().LoadFile(strPath.c_str()), 0);
    CListRequest request;
    request.bDetail = bDetail;
    request.nKind = nKind;
    request.nIndex = nIndex;
    request.nSelector = nSelector;
    nResult = ShowListRequest(list, request);
    return RowsOf(list);
}
