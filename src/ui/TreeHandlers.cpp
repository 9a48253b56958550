// The structure tree's clicks and context menus, and the detail lists they show.

#include "app/MainDlgText.h"
#include "app/TreeMenus.h"
#include "ui/LumvexDlg.h"
#include "ui/PictureDlg.h"
#include "views/ResourcePicture.h"
#include "views/ResourceText.h"

#include <QMenu>

#include <climits>

// The node's kind and record index choose the view, and ShowView's row count becomes the status
// text. The inner braces end the bulk change before the status is set, and UpdateData(false) comes
// last because it needs the new m_strStatus.
void CLumvexDlg::OnTreeClick(const QModelIndex& index) {
    int nIndex = -1;
    const int nKind = m_treePe.GetNodeKind(index, nIndex);
    // Grouping nodes, rows without a record and empty space have no view.
    if (nKind == static_cast<int>(NodeKind::Group) || nKind == -1)
        return;
    int nCount = 0;
    {
        CSortListBulkChange bulk(m_modelPe);
        nCount = m_listPe.ShowView(nKind, nIndex);
    }
    m_strStatus = QString::fromStdString(ListCountText(nCount));
    UpdateData(false);
}

void CLumvexDlg::OnTreeRClick(const QModelIndex& index, const QPoint& ptGlobal) {
    int nIndex = -1;
    const int nKind = m_treePe.GetNodeKind(index, nIndex);
    // The menu depends on the kind alone; nIndex is needed later, to test whether the resource is
    // a picture.
    const TreeMenu* pMenu = FindTreeMenu(nKind);
    if (pMenu == nullptr)
        return;
    QMenu menu(this);
    for (const TreeMenuItem& item : pMenu->m_items) {
        QAction* pAction = menu.addAction(QString::fromUtf8(item.m_pszText));
        // The picture command only for a resource that is a picture.
        if (item.m_eAction == TreeMenuAction::Picture)
            pAction->setEnabled(nKind == static_cast<int>(NodeKind::ResourceData) &&
                                IsPictureResource(m_listPe.GetImage(), nIndex));
        // The lambda keeps the address of the table's element. The span does not own its items, so
        // the table behind it must outlive the menu.
        const TreeMenuItem* pItem = &item;
        connect(pAction, &QAction::triggered, this, [this, pItem] {
            if (pItem->m_eAction == TreeMenuAction::Picture)
                OnShowResourcePicture();
            else
                ShowSelectedDetail(pItem->m_nSelector);
        });
    }
    RunTreeMenu(menu, ptGlobal);
}

// exec returns after the menu has closed, so the caller's menu on the stack lives as long as it is
// shown.
void CLumvexDlg::RunTreeMenu(QMenu& menu, const QPoint& ptGlobal) {
    menu.exec(ptGlobal);
}

// Asks the tree for the selected node when the command runs, so the list follows the selection and
// not the index passed to OnTreeRClick.
void CLumvexDlg::ShowSelectedDetail(int nSelector) {
    int nIndex = -1;
    const int nKind = m_treePe.GetNodeKind(m_treePe.SelectedNode(), nIndex);
    int nCount = 0;
    {
        CSortListBulkChange bulk(m_modelPe);
        nCount = m_listPe.ShowDetailList(nKind, nIndex, nSelector);
    }
    m_strStatus = QString::fromStdString(ListCountText(nCount));
    UpdateData(false);
}

void CLumvexDlg::OnShowResourcePicture() {
    int nIndex = -1;
    const QModelIndex selected = m_treePe.SelectedNode();
    const int nKind = m_treePe.GetNodeKind(selected, nIndex);
    std::optional<std::vector<std::uint8_t>> file;
    // For another kind of node the file stays empty and ends in the same status text as a picture
    // that fails to load.
    if (nKind == static_cast<int>(NodeKind::ResourceData))
        file = PictureFileBytes(m_listPe.GetImage(), nIndex);
    QImage image;
    // The order matters: the file must exist before its size is read, and the size must fit an int
    // before the cast. A size of 2147483648 would exceed INT_MAX by one.
    if (!file || file->size() > static_cast<std::size_t>(INT_MAX) ||
        !image.loadFromData(file->data(), static_cast<int>(file->size()))) {
        m_strStatus = QString::fromUtf8(kNoPictureText);
        UpdateData(false);
        return;
    }
    // Set before the dialog runs, because exec blocks and the size should already show beside the
    // open picture.
    m_strStatus = QString::fromStdString(PictureSizeText(image.width(), image.height()));
    UpdateData(false);
    // The title names the resource: type, name and language.
    CPictureDlg dlg(image,
                    QString::fromStdString(ResourceNodePath(
                        m_listPe.GetImage(), m_listPe.GetImage().GetResourceTree(), nIndex)),
                    this);
    RunPictureDlg(dlg);
}

void CLumvexDlg::RunPictureDlg(CPictureDlg& dlg) {
    dlg.exec();
}
