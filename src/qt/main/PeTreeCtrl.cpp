#include "qt/main/PeTreeCtrl.h"

#include "image/PeImage.h"
#include "views/TreeBranchLayout.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The row's place in the tree, from the root down to the node.
TreeRowShape ShapeOfRow(const QTreeView& tree, const QModelIndex& index) {
    TreeRowShape shape;
    const QAbstractItemModel& model = *index.model();
    for (QModelIndex level = index; level.isValid(); level = level.parent())
        shape.m_vecHasNextSibling.insert(shape.m_vecHasNextSibling.begin(),
                                         level.row() + 1 < model.rowCount(level.parent()));
    shape.m_bFirstAtRoot = !index.parent().isValid() && index.row() == 0;
    shape.m_bHasChildren = model.hasChildren(index);
    shape.m_bExpanded = tree.isExpanded(index);
    return shape;
}

// Every other pixel, as the lines of a tree with lines are drawn.
void DrawDottedLine(QPainter& painter, const TreeBranchLine& line, const QColor& color) {
    const int nDx = line.m_nX2 > line.m_nX1 ? 1 : 0;
    const int nDy = line.m_nY2 > line.m_nY1 ? 1 : 0;
    for (int x = line.m_nX1, y = line.m_nY1; x <= line.m_nX2 && y <= line.m_nY2;
         x += nDx, y += nDy) {
        if ((x + y) % 2 == 0)
            painter.fillRect(QRect(x, y, 1, 1), color);
        if (nDx == 0 && nDy == 0)
            break;
    }
}

void DrawButton(QPainter& painter, const TreeBranchLayout& layout, const QPalette& palette) {
    const QRect rcBox(layout.m_nButtonLeft, layout.m_nButtonTop, layout.m_nButtonSize,
                      layout.m_nButtonSize);
    painter.fillRect(rcBox, palette.color(QPalette::Base));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRect(rcBox.adjusted(0, 0, -1, -1));
    const int nMiddle = layout.m_nButtonSize / 2;
    const QColor sign = palette.color(QPalette::Text);
    painter.fillRect(QRect(rcBox.left() + 2, rcBox.top() + nMiddle, layout.m_nButtonSize - 4, 1),
                     sign);
    if (layout.m_eButton == TreeButton::Plus)
        painter.fillRect(
            QRect(rcBox.left() + nMiddle, rcBox.top() + 2, 1, layout.m_nButtonSize - 4), sign);
}
} // namespace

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

    QPalette palette = this->palette();
    for (QPalette::ColorRole eRole : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, eRole, palette.color(QPalette::Active, eRole));
    setPalette(palette);
}

void CPeTreeCtrl::drawBranches(QPainter* pPainter, const QRect& rect,
                               const QModelIndex& index) const {
    const TreeRowShape shape = ShapeOfRow(*this, index);
    const int nColumns = static_cast<int>(shape.m_vecHasNextSibling.size());
    // The indentation ends where the node's text begins.
    const int nLeft = rect.right() + 1 - nColumns * indentation();
    const TreeBranchLayout layout =
        LayoutTreeBranches(shape, nLeft, rect.top(), indentation(), rect.height());
    pPainter->save();
    const QColor line = palette().color(QPalette::Mid);
    for (const TreeBranchLine& segment : layout.m_vecLines)
        DrawDottedLine(*pPainter, segment, line);
    if (layout.m_eButton != TreeButton::None)
        DrawButton(*pPainter, layout, palette());
    pPainter->restore();
}

// The model goes before the view's base; the view must not keep it.
CPeTreeCtrl::~CPeTreeCtrl() {
    setModel(nullptr);
}

// The own records: shown again if another tree was shown.
void CPeTreeCtrl::ShowOwnContent() {
    if (&m_model.Tree() == &m_content)
        return;
    m_model.BeginRebuild();
    m_model.SetTree(m_content);
    m_model.EndRebuild();
}

void CPeTreeCtrl::ShowContent(const CPeTreeContent& content) {
    m_model.BeginRebuild();
    m_model.SetTree(content);
    m_model.EndRebuild();
    ApplyExpansion(QModelIndex());
}

TreeItem CPeTreeCtrl::NodeOf(const QModelIndex& index) const {
    const PeTreeNode* pNode = m_model.NodeAt(index);
    return pNode != nullptr ? pNode->hItem : kTreeNoItem;
}

TreeItem CPeTreeCtrl::InsertNode(NodeKind nKind, std::string_view strText, TreeItem hParent) {
    ShowOwnContent();
    if (!m_model.BeginAppend(hParent))
        return kTreeNoItem;
    TreeItem hItem = m_content.InsertNode(nKind, strText, hParent);
    m_model.EndAppend();
    return hItem;
}

void CPeTreeCtrl::DeleteAllNodes() {
    m_model.BeginRebuild();
    m_model.SetTree(m_content);
    m_content.DeleteAllNodes();
    m_model.EndRebuild();
}

std::optional<NodeKind> CPeTreeCtrl::GetNodeKind(const QModelIndex& index, int& nIndex) const {
    const PeTreeNode* pNode = m_model.NodeAt(index);
    if (pNode == nullptr) {
        nIndex = -1;
        return std::nullopt;
    }
    return Content().GetNodeKind(pNode->hItem, nIndex);
}

void CPeTreeCtrl::ExpandAll(TreeItem hItem) {
    ShowOwnContent();
    m_content.ExpandAll(hItem);
    ApplyExpansion(QModelIndex());
}

void CPeTreeCtrl::ExpandDefault() {
    ShowOwnContent();
    m_content.ExpandDefault();
    ApplyExpansion(QModelIndex());
}

void CPeTreeCtrl::BuildTree(const CPeImage& image) {
    m_model.BeginRebuild();
    m_model.SetTree(m_content);
    ::BuildTree(m_content, image);
    m_model.EndRebuild();
    ApplyExpansion(QModelIndex());
}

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

QModelIndex CPeTreeCtrl::SelectedNode() const {
    const QModelIndexList listSelected = selectionModel()->selectedIndexes();
    return listSelected.isEmpty() ? QModelIndex() : listSelected.first();
}

void CPeTreeCtrl::mousePressEvent(QMouseEvent* pEvent) {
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
        if (!m_bRightPressed)
            return;
        m_bRightPressed = false;
        emit NodeRightClicked(RowAt(pt), pEvent->globalPosition().toPoint());
        return;
    }
    QTreeView::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || !m_bLeftPressed)
        return;
    m_bLeftPressed = false;
    emit NodeClicked(RowAt(pt));
}

namespace {
// Keys that open a context menu (QKeySequence has no standard one for them).
bool IsContextMenuKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}
} // namespace

void CPeTreeCtrl::keyPressEvent(QKeyEvent* pEvent) {
    if (IsContextMenuKey(*pEvent)) {
        m_bMenuKeyTaken = true;
        pEvent->accept();
        OpenSelectedNodeMenu();
        return;
    }
    m_bMenuKeyTaken = false;
    QTreeView::keyPressEvent(pEvent);
}

void CPeTreeCtrl::contextMenuEvent(QContextMenuEvent* pEvent) {
    // Mouse buttons are handled as they are pressed and released.
    if (pEvent->reason() != QContextMenuEvent::Keyboard) {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
    if (m_bMenuKeyTaken) {
        m_bMenuKeyTaken = false;
        return;
    }
    OpenSelectedNodeMenu();
}

void CPeTreeCtrl::OpenSelectedNodeMenu() {
    const QModelIndex index = SelectedNode();
    if (!index.isValid())
        return;
    scrollTo(index);
    const QRect rc = visualRect(index);
    emit NodeRightClicked(index, viewport()->mapToGlobal(rc.bottomLeft()));
}
