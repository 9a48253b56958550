// The structure tree's clicks and context menus, the field list's changes and
// the picture dialog: widget work only, the presenter decides what they show.

#include "qt/main/LumvexDlg.h"
#include "qt/main/PictureDlg.h"

#include <QAction>
#include <QMenu>

#include <climits>

void CLumvexDlg::OnTreeClick(const QModelIndex& index) {
    m_presenter.OnTreeClick(m_treePe.NodeOf(index));
}

// The tree has selected the node under the mouse already.
void CLumvexDlg::OnTreeRClick(const QModelIndex& index, const QPoint& ptGlobal) {
    m_ptMenu = ptGlobal;
    m_presenter.OnTreeRClick(m_treePe.NodeOf(index));
}

int CLumvexDlg::ChooseTreeMenuCommand(const TreeMenu& treeMenu,
                                      const std::vector<bool>& vecEnabled) {
    QMenu menu(this);
    int nChosen = 0;
    for (std::size_t i = 0; i < treeMenu.m_items.size(); ++i) {
        const TreeMenuItem& item = treeMenu.m_items[i];
        QAction* pAction = menu.addAction(QString::fromUtf8(item.m_pszText));
        pAction->setEnabled(i >= vecEnabled.size() || vecEnabled[i]);
        const int nCommand = item.m_nCommand;
        connect(pAction, &QAction::triggered, this, [&nChosen, nCommand] { nChosen = nCommand; });
    }
    RunTreeMenu(menu, m_ptMenu);
    return nChosen;
}

void CLumvexDlg::RunTreeMenu(QMenu& menu, const QPoint& ptGlobal) {
    menu.exec(ptGlobal);
}

void CLumvexDlg::ShowTree(const CPeTreeContent& tree) {
    m_treePe.ShowContent(tree);
}

TreeItem CLumvexDlg::SelectedTreeItem() const {
    return m_treePe.NodeOf(m_treePe.SelectedNode());
}

void CLumvexDlg::BeginListChange() {
    m_modelPe.BeginBulkChange();
}

void CLumvexDlg::EndListChange() {
    m_modelPe.EndBulkChange();
}

bool CLumvexDlg::ShowPicture(const CCheckedPicture& picture, const std::string& strTitle) {
    const std::vector<std::uint8_t> file = PictureFile(picture);
    QImage image;
    if (file.size() > static_cast<std::size_t>(INT_MAX) ||
        !image.loadFromData(file.data(), static_cast<int>(file.size())))
        return false;
    CPictureDlg dlg(
        image, QString::fromUtf8(strTitle.data(), static_cast<qsizetype>(strTitle.size())), this);
    RunPictureDlg(dlg);
    return true;
}

void CLumvexDlg::RunPictureDlg(CPictureDlg& dlg) {
    dlg.exec();
}
