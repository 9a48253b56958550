// The structure tree's clicks and context menus, and the detail lists they show.

#include "win32/LumvexDlg.h"

#include "app/MainDlgText.h"
#include "app/TreeMenus.h"
#include "cmn/platform/WideText_win32.h"
#include "views/ResourcePicture.h"
#include "views/ResourceText.h"
#include "win32/DialogBase.h"

#include <cstring>
#include <iterator>
#include <string>
#include <utility>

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
    POINT ptCursor{};
    ::GetCursorPos(&ptCursor);
    OpenTreeMenu(hItem, ptCursor);
}

void CLumvexDlg::OnTreeMenuKey() {
    HTREEITEM hItem = m_treePe.GetSelectedItem();
    if (hItem == nullptr)
        return;
    HWND hTree = m_treePe.GetSafeHwnd();
    TreeView_EnsureVisible(hTree, hItem);
    // TVM_GETITEMRECT takes the item in the rectangle it fills.
    RECT rc{};
    static_assert(sizeof rc >= sizeof hItem);
    std::memcpy(&rc, &hItem, sizeof hItem);
    POINT pt{};
    if (::SendMessageW(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)))
        pt = POINT{rc.left, rc.bottom};
    ::ClientToScreen(hTree, &pt);
    OpenTreeMenu(hItem, pt);
}

void CLumvexDlg::OpenTreeMenu(HTREEITEM hItem, POINT ptScreen) {
    int nIndex = -1;
    const TreeMenu* pMenu = FindTreeMenu(m_treePe.GetNodeKind(hItem, nIndex));
    if (pMenu == nullptr)
        return;
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(pMenu->m_nMenuId));
    if (hMenu == nullptr)
        return;
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    // The picture command only for a resource that is a picture.
    for (const TreeMenuItem& item : pMenu->m_items)
        if (item.m_eAction == TreeMenuAction::Picture &&
            !(pMenu->m_nKind == static_cast<int>(NodeKind::ResourceData) &&
              IsPictureResource(m_listPe.GetImage(), nIndex)))
            ::EnableMenuItem(hPopup, static_cast<UINT>(item.m_nCommand), MF_BYCOMMAND | MF_GRAYED);
    const int nCommand = RunPopupMenu(hPopup, ptScreen);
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

void CLumvexDlg::OnShowResourcePicture() {
    int nIndex = -1;
    const HTREEITEM hItem = m_treePe.GetSelectedItem();
    const int nKind = m_treePe.GetNodeKind(hItem, nIndex);
    std::optional<std::vector<std::uint8_t>> file;
    if (nKind == static_cast<int>(NodeKind::ResourceData))
        file = PictureFileBytes(m_listPe.GetImage(), nIndex);
    if (!file) {
        m_strStatus = kNoPictureText;
        UpdateData(false);
        return;
    }
    // The title names the resource: type, name and language.
    CPictureDlg dlg(
        std::move(*file),
        ResourceNodePath(m_listPe.GetImage(), m_listPe.GetImage().GetResourceTree(), nIndex));
    if (!dlg.Load()) {
        m_strStatus = kNoPictureText;
        UpdateData(false);
        return;
    }
    m_strStatus = PictureSizeText(dlg.Width(), dlg.Height());
    UpdateData(false);
    RunPictureDlg(dlg);
}

void CLumvexDlg::RunPictureDlg(CPictureDlg& dlg) {
    dlg.DoModal(GetSafeHwnd());
}
