// The structure tree's clicks and context menus, and the detail lists they show.

#include "win32/LumvexDlg.h"

#include "app/MainDlgText.h"
#include "cmn/platform/WideText_win32.h"
#include "document/ResourcePicture.h"
#include "views/TreeMenus.h"
#include "win32/DialogBase.h"

#include <iterator>
#include <string>
#include <utility>

void CLumvexDlg::OnTreeClickAt(POINT ptScreen) {
    int nIndex = -1;
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(m_treePe.HitTest(ptScreen), nIndex);
    // Grouping nodes, items without a node and empty space have no view.
    if (!nKind || *nKind == NodeKind::Group)
        return;
    int nCount = 0;
    {
        CListBulkChange bulk(m_viewPe);
        nCount = m_listPe.ShowView(*nKind, nIndex);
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
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(m_treePe.GetSelectedItem(), nIndex);
    int nCount = 0;
    {
        CListBulkChange bulk(m_viewPe);
        nCount = m_listPe.ShowDetailList(nKind.value_or(NodeKind::Group), nIndex, nSelector);
    }
    ApplyListStyle();
    m_strStatus = ListCountText(nCount);
    UpdateData(false);
}

namespace {
std::string TreeItemText(HWND hTree, HTREEITEM hItem) {
    wchar_t szText[260] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = szText;
    item.cchTextMax = static_cast<int>(std::size(szText));
    if (!TreeView_GetItem(hTree, &item))
        return {};
    return Utf8FromWide(szText);
}
} // namespace

void CLumvexDlg::OnShowResourcePicture() {
    int nIndex = -1;
    const HTREEITEM hItem = m_treePe.GetSelectedItem();
    const std::optional<NodeKind> nKind = m_treePe.GetNodeKind(hItem, nIndex);
    std::optional<std::vector<std::uint8_t>> file;
    if (nKind == NodeKind::ResourceData)
        file = m_document.Picture(nIndex);
    if (!file) {
        m_strStatus = kNoPictureText;
        UpdateData(false);
        return;
    }
    CPictureDlg dlg(std::move(*file), TreeItemText(m_treePe.GetSafeHwnd(), hItem));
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
