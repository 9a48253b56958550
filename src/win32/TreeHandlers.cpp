// The structure tree's clicks and context menus, the field list's changes and
// the picture dialog: widget work only, the presenter decides what they show.

#include "win32/LumvexDlg.h"

#include "win32/DialogBase.h"

void CLumvexDlg::OnTreeClickAt(POINT ptScreen) {
    m_presenter.OnTreeClick(m_treePe.NodeOf(m_treePe.HitTest(ptScreen)));
}

void CLumvexDlg::OnTreeRClickAt(POINT ptScreen) {
    // The menu's commands act on the selected node: the one under the mouse.
    HTREEITEM hItem = m_treePe.HitTest(ptScreen);
    m_treePe.SelectItem(hItem);
    m_presenter.OnTreeRClick(m_treePe.NodeOf(hItem));
}

int CLumvexDlg::ChooseTreeMenuCommand(const TreeMenu& menu) {
    HMENU hMenu = ::LoadMenuW(ResourceInstance(), MAKEINTRESOURCEW(menu.m_nMenuId));
    if (hMenu == nullptr)
        return 0;
    POINT ptCursor{};
    ::GetCursorPos(&ptCursor);
    const int nCommand = RunPopupMenu(::GetSubMenu(hMenu, 0), ptCursor);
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
