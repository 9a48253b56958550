#include "qt/listctrl/SortListView.h"

#include "listctrl/ColumnScale.h"
#include "qt/listctrl/SortHeaderCtrl.h"
#include "qt/listctrl/SortListModel.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

namespace {
// A few pixels above the text, as report lists draw their rows.
constexpr int kRowPadding = 4;

// The selection keeps its colours when the list loses focus.
void ShowSelectionWithoutFocus(QWidget& widget) {
    QPalette palette = widget.palette();
    for (QPalette::ColorRole eRole : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, eRole, palette.color(QPalette::Active, eRole));
    widget.setPalette(palette);
}
} // namespace

CSortListView::CSortListView(QWidget* pParent) : QTableView(pParent) {
    // Replaces (and deletes) the plain header the table view made.
    setHorizontalHeader(new CSortHeaderCtrl(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ShowSelectionWithoutFocus(*this);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);

    QHeaderView* pHeader = horizontalHeader();
    pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pHeader->setSectionResizeMode(QHeaderView::Interactive);
    pHeader->setStretchLastSection(false);
    pHeader->setHighlightSections(false);
    pHeader->setSectionsClickable(true);
    connect(pHeader, &QHeaderView::sectionClicked, this, &CSortListView::OnColumnClicked);
}

void CSortListView::SetListModel(CSortListModel* pModel) {
    if (m_pListModel != nullptr)
        disconnect(m_pListModel, nullptr, this, nullptr);
    m_pListModel = pModel;
    setModel(pModel);
    if (pModel == nullptr)
        return;
    connect(pModel, &QAbstractItemModel::modelReset, this, &CSortListView::ApplyNewColumnWidths);
    connect(pModel, &QAbstractItemModel::columnsInserted, this, &CSortListView::ApplyColumnWidths);
    ApplyColumnWidths();
}

void CSortListView::ApplyNewColumnWidths() {
    if (m_pListModel != nullptr && m_pListModel->List().ColumnSetVersion() != m_uAppliedColumnSet)
        ApplyColumnWidths();
}

void CSortListView::ApplyColumnWidths() {
    if (m_pListModel == nullptr)
        return;
    m_uAppliedColumnSet = m_pListModel->List().ColumnSetVersion();
    const int nSampleWidth = fontMetrics().horizontalAdvance(QString::fromLatin1(
        kColumnScaleSample.data(), static_cast<qsizetype>(kColumnScaleSample.size())));
    for (int nColumn = 0; nColumn < m_pListModel->columnCount(); ++nColumn)
        horizontalHeader()->resizeSection(
            nColumn, ScaleColumnWidth(m_pListModel->ColumnWidth(nColumn), nSampleWidth));
}

void CSortListView::changeEvent(QEvent* pEvent) {
    QTableView::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange)
        ApplyColumnWidths();
}

bool CSortListView::OnListKeyPress(QKeyEvent*) {
    return false;
}

void CSortListView::OnListContextMenu(const QPoint& ptGlobal, const QModelIndex& index) {
    emit ContextMenuRequested(ptGlobal, index);
}

void CSortListView::OnColumnClicked(int nColumn) {
    if (m_pListModel != nullptr)
        m_pListModel->List().OnColumnClick(nColumn);
    emit ColumnClicked(nColumn);
}

QModelIndex CSortListView::moveCursor(CursorAction eAction, Qt::KeyboardModifiers modifiers) {
    if ((eAction == MoveHome || eAction == MoveEnd) && model() != nullptr &&
        model()->rowCount(rootIndex()) > 0) {
        const int nRow = eAction == MoveHome ? 0 : model()->rowCount(rootIndex()) - 1;
        // The column stays, so the list does not scroll sideways.
        const int nColumn = currentIndex().isValid() ? currentIndex().column() : 0;
        return model()->index(nRow, nColumn, rootIndex());
    }
    return QTableView::moveCursor(eAction, modifiers);
}

void CSortListView::keyPressEvent(QKeyEvent* pEvent) {
    if (OnListKeyPress(pEvent)) {
        pEvent->accept();
        return;
    }
    // A report list has no copy of its own; only the list commands copy.
    if (pEvent->matches(QKeySequence::Copy)) {
        pEvent->ignore();
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

void CSortListView::contextMenuEvent(QContextMenuEvent* pEvent) {
    OnListContextMenu(pEvent->globalPos(), indexAt(pEvent->pos()));
    pEvent->accept();
}
