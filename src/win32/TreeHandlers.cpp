// The structure tree's clicks and context menus, the field list's changes and
// the picture dialog: widget work only, the presenter decides what they show.

#include "win32/LumvexDlg.h"

#include "win32/DialogBase.h"

#include <cstring>

void CLumvexDlg::OnTreeClickAt(POINT ptScreen) {
    m_presenter.OnTreeClick(m_treePe.NodeOf(m_treePe.HitTest(ptScreen)));
}

void CLumvexDlg::OnTreeRClickAt(POINT ptScreen) {
    // The menu's commands act on the selected node: the one under the mouse.
    HTREEITEM hItem = m_treePe.HitTest(ptScreen);
    m_treePe.SelectItem(hItem);
    ::GetCursorPos(&m_ptMenu);
    m_presenter.OnTreeRClick(m_treePe.NodeOf(hItem));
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
    m_ptMenu = pt;
    m_presenter.OnTreeRClick(m_treePe.NodeOf(hItem));
}

int CLumvexDlg::ChooseTreeMenuCommand(const TreeMenu& menu, const std::vector<bool>& vecEnabled) {
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(menu.m_nMenuId));
    if (hMenu == nullptr)
        return 0;
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    for (std::size_t i = 0; i < menu.m_items.size() && i < vecEnabled.size(); ++i)
        if (!vecEnabled[i])
            ::EnableMenuItem(hPopup, static_cast<UINT>(menu.m_items[i].m_nCommand),
                             MF_BYCOMMAND | MF_GRAYED);
    const int nCommand = RunPopupMenu(hPopup, m_ptMenu);
    ::DestroyMenu(hMenu);
    return nCommand;
}

TreeItem CLumvexDlg::SelectedTreeItem() const {
    return m_treePe.NodeOf(m_treePe.GetSelectedItem());
}

void CLumvexDlg::BeginListChange() {
    m_viewPe.BeginBulkChange();
}

void CLumvexDlg::EndListChange() {
    m_viewPe.EndBulkChange();
    // The view chose the list's extended style (grid lines, full-row selection).
    ::SendMessageW(m_viewPe.GetSafeHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   static_cast<LPARAM>(FieldList().GetExtendedStyle()));
}

bool CLumvexDlg::ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) {
    CPictureDlg dlg(picture, strTitle);
    if (!dlg.Load())
        return false;
    RunPictureDlg(dlg);
    return true;
}

void CLumvexDlg::RunPictureDlg(CPictureDlg& dlg) {
    dlg.DoModal(GetSafeHwnd());
}
