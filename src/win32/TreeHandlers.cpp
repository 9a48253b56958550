// The structure tree's clicks and context menus, and the detail lists they show.

#include "win32/LumvexDlg.h"

#include "app/MainDlgText.h"
#include "app/TreeMenus.h"
#include "win32/DialogBase.h"

void CLumvexDlg::OnTreeClickAt(POINT ptScreen) {
    int nIndex = -1;
    const int nKind = m_treePe.GetNodeKind(m_treePe.HitTest(ptScreen), nIndex);
    // Grouping nodes, items without a node and empty space have no view.
    if (nKind == static_cast<int>(NodeKind::Group) || nKind == -1)
        return;
    int nCount = 0;
    {
        CListBulkChange bulk(m_viewPe);
        nCount = m_listPe.ShowView(nKind, nIndex);
    }
    ApplyListStyle();
    m_strStatus = ListCountText(nCount);
    UpdateData(false);
}

// The view chose the list's extended style (grid lines, full-row selection).
void CLumvexDlg::ApplyListStyle() {
    ::SendMessageW(m_viewPe.GetSafeHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   static_cast<LPARAM>(m_listPe.GetExtendedStyle()));
}

void CLumvexDlg::OnTreeRClickAt(POINT ptScreen) {
    HTREEITEM hItem = m_treePe.HitTest(ptScreen);
    m_treePe.SelectItem(hItem);
    int nIndex = -1;
    const TreeMenu* pMenu = FindTreeMenu(m_treePe.GetNodeKind(hItem, nIndex));
    if (pMenu == nullptr)
        return;
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(pMenu->m_nMenuId));
    if (hMenu == nullptr)
        return;
    POINT ptCursor{};
    ::GetCursorPos(&ptCursor);
    const int nCommand = RunPopupMenu(::GetSubMenu(hMenu, 0), ptCursor);
    ::DestroyMenu(hMenu);
    if (nCommand != 0)
        ::SendMessageW(GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(nCommand), 0);
}

void CLumvexDlg::OnViewFirstThunk() {
    ShowSelectedDetail(kDetailFirstThunk);
}

void CLumvexDlg::OnViewOriginalFirstThunk() {
    ShowSelectedDetail(kDetailOriginalFirstThunk);
}

void CLumvexDlg::OnViewItems() {
    ShowSelectedDetail(kDetailOnlyList);
}

void CLumvexDlg::ShowSelectedDetail(int nSelector) {
    int nIndex = -1;
    const int nKind = m_treePe.GetNodeKind(m_treePe.GetSelectedItem(), nIndex);
    int nCount = 0;
    {
        CListBulkChange bulk(m_viewPe);
        nCount = m_listPe.ShowDetailList(nKind, nIndex, nSelector);
    }
    ApplyListStyle();
    m_strStatus = ListCountText(nCount);
    UpdateData(false);
}
