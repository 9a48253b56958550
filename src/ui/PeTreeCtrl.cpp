#include "ui/PeTreeCtrl.h"

#include "image/PeImage.h"

#include <QHeaderView>
#include <QMouseEvent>

CPeTreeCtrl::CPeTreeCtrl(QWidget* pParent) : QTreeView(pParent), m_model(m_content) {
    setModel(&m_model);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    // Long DLL names scroll instead of being cut; RowAt still sees the whole row.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The selected row keeps its active colours when the focus moves to another window.
    QPalette palette = this->palette();
    for (QPalette::ColorRole eRole : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, eRole, palette.color(QPalette::Active, eRole));
    setPalette(palette);
}

// The model goes before the view's base; the view must not keep it.
CPeTreeCtrl::~CPeTreeCtrl() {
    setModel(nullptr);
}

TreeItem CPeTreeCtrl::InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent) {
    // A parent the model refuses leaves the content untouched. Once BeginAppend has succeeded,
    // EndAppend must follow the insertion.
    if (!m_model.BeginAppend(hParent))
        return kTreeNoItem;
    TreeItem hItem = m_content.InsertNode(nKind, strText, hParent);
    m_model.EndAppend();
    return hItem;
}

void CPeTreeCtrl::DeleteAllNodes() {
    m_model.BeginRebuild();
    m_content.DeleteAllNodes();
    m_model.EndRebuild();
}

// An index without a node gives -1 both as the result and in nIndex.
int CPeTreeCtrl::GetNodeKind(const QModelIndex& index, int& nIndex) const {
    const PeTreeNode* pNode = m_model.NodeAt(index);
    if (pNode == nullptr) {
        nIndex = -1;
        return -1;
    }
    return m_content.GetNodeKind(pNode->hItem, nIndex);
}

void CPeTreeCtrl::ExpandAll(TreeItem hItem) {
    m_content.ExpandAll(hItem);
    // Starts at the root, not at hItem, so the whole view is set to the content's flags.
    ApplyExpansion(QModelIndex());
}

void CPeTreeCtrl::ExpandDefault() {
    m_content.ExpandDefault();
    ApplyExpansion(QModelIndex());
}

void CPeTreeCtrl::BuildTree(const CPeImage& image) {
    m_model.BeginRebuild();
    ::BuildTree(m_content, image);
    m_model.EndRebuild();
    // Applied after EndRebuild, because setExpanded needs indexes of the finished model.
    ApplyExpansion(QModelIndex());
}

// Copies bExpanded to the view for the rows below parent, collapsing as well as expanding. It also
// descends into collapsed nodes, so their children already have the right state when the user
// opens them.
void CPeTreeCtrl::ApplyExpansion(const QModelIndex& parent) {
    for (int nRow = 0; nRow < m_model.rowCount(parent); ++nRow) {
        QModelIndex child = m_model.index(nRow, 0, parent);
        const PeTreeNode* pNode = m_model.NodeAt(child);
        if (pNode == nullptr || pNode->vecChildren.empty())
            continue;
        setExpanded(child, pNode->bExpanded);
        ApplyExpansion(child);
    }
}

QModelIndex CPeTreeCtrl::RowAt(const QPoint& pt) const {
    // The column's own left edge, so the indent, the button and the space to
    // the right of the text all find the row.
    return indexAt(QPoint(columnViewportPosition(0), pt.y()));
}

// Single selection leaves at most one index here; with nothing selected the result is an invalid
// index.
QModelIndex CPeTreeCtrl::SelectedNode() const {
    const QModelIndexList listSelected = selectionModel()->selectedIndexes();
    return listSelected.isEmpty() ? QModelIndex() : listSelected.first();
}

void CPeTreeCtrl::mousePressEvent(QMouseEvent* pEvent) {
    // A right press selects the row itself and skips the base class, so a menu opened on release
    // finds the node under the mouse selected. A press below the last row clears the selection.
    if (pEvent->button() == Qt::RightButton) {
        m_bRightPressed = true;
        QModelIndex index = RowAt(pEvent->position().toPoint());
        if (index.isValid())
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->clear();
        pEvent->accept();
        return;
    }
    // The base class goes first, so the selection made below for a press beside the text is the
    // one that stands.
    QTreeView::mousePressEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_bLeftPressed = true;
    // A press beside the text selects the row as a press on the text does.
    QModelIndex index = RowAt(pEvent->position().toPoint());
    if (index.isValid() && !indexAt(pEvent->position().toPoint()).isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void CPeTreeCtrl::mouseReleaseEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        pEvent->accept();
        // A release whose press did not arrive here is ignored.
        if (!m_bRightPressed)
            return;
        // Cleared before the signal, so a slot that opens a menu or a modal dialog finds the press
        // already finished.
        m_bRightPressed = false;
        emit NodeRightClicked(RowAt(pt), pEvent->globalPosition().toPoint());
        return;
    }
    QTreeView::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || !m_bLeftPressed)
        return;
    m_bLeftPressed = false;
    // The row under the release counts, not the one pressed, and the index is invalid when no row
    // is there.
    emit NodeClicked(RowAt(pt));
}
