#pragma once
// The main dialog created modeless and shown, and the core's own answers for
// the same image to check it against.

#include "TestDialogs.h"
#include "WindowTesting.h"

#include "ResourceIds.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RowTexts = std::vector<std::vector<std::string>>;

class MainDlgFixture : public testing::Test {
protected:
    void SetUp() override;

    HWND Dlg() const { return m_dlg.GetSafeHwnd(); }
    HWND Item(int nId) const { return m_dlg.GetDlgItem(nId); }
    HWND ListWnd() const { return Item(IDC_LIST_PE); }
    HWND TreeWnd() const { return Item(IDC_TREE_PE); }
    std::string StatusLine() const;
    std::string Title() const;

    // Loads the fixture in the dialog; false when it did not load.
    bool LoadFixture(const char* pszName);
    // The tree item whose node has this kind and index; null when there is none.
    HTREEITEM FindItem(NodeKind eKind, int nIndex) const;
    void ClickItem(HTREEITEM hItem);
    void RightClickItem(HTREEITEM hItem);

    // The rows a view or a detail list gives in the core, for the same image.
    RowTexts CoreRows(const std::string& strPath, bool bDetail, int nKind, int nIndex,
                      int nSelector, int& nResult) const;

    CTestLumvexDlg m_dlg;
};

// The list's rows as the window shows them (a tab as a blank).
RowTexts RowsOf(const CSortListCtrl& list);
