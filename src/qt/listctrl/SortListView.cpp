#include "qt/listctrl/SortListView.h"

#include "listctrl/CellDisplayText.h"
#include "listctrl/ColumnFit.h"
#include "listctrl/ColumnScale.h"
#include "qt/listctrl/SortHeaderCtrl.h"
#include "qt/listctrl/SortListModel.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {
// A few pixels above the text, as report lists draw their rows.
constexpr int kRowPadding = 4;

// The selection keeps its colours when the list loses focus.
// Bounds of the font's advances for ColumnFit: every ASCII character's own,
// rounded up, and for any other the widest of an ideograph, the line-break
// mark and the font's widest glyph.
CTextWidthBound WidthBoundOf(const QFont& font) {
    // Advances are fractional: bounds in 1/64 pixel, as the font engines count.
    constexpr int kScale = 64;
    const QFontMetricsF metrics(font);
    CTextWidthBound bound;
    bound.nScale = kScale;
    for (int ch = 0; ch < 128; ++ch)
        bound.arrAscii[static_cast<std::size_t>(ch)] =
            static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(ch)) * kScale));
    const QString strMark =
        QString::fromUtf8(kLineBreakMark.data(), static_cast<qsizetype>(kLineBreakMark.size()));
    bound.nOther = static_cast<int>(
        std::ceil(std::max({metrics.maxWidth(), metrics.horizontalAdvance(QStringLiteral("中")),
                            metrics.horizontalAdvance(strMark), metrics.height()}) *
                  kScale));
    return bound;
}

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
    if (m_pListModel == nullptr)
        return;
    if (m_pListModel->List().ColumnSetVersion() != m_uAppliedColumnSet) {
        ApplyColumnWidths();
        return;
    }
    // The same columns with other rows (another process's modules): a column
    // grows where a new cell needs it, and keeps its width otherwise.
    for (int nColumn = 0; nColumn < m_pListModel->columnCount(); ++nColumn) {
        const int nNeeded = ColumnContentWidth(nColumn);
        if (nNeeded > horizontalHeader()->sectionSize(nColumn))
            horizontalHeader()->resizeSection(nColumn, nNeeded);
    }
}

void CSortListView::ApplyColumnWidths() {
    if (m_pListModel == nullptr)
        return;
    m_uAppliedColumnSet = m_pListModel->List().ColumnSetVersion();
    const int nSampleWidth = fontMetrics().horizontalAdvance(QString::fromLatin1(
        kColumnScaleSample.data(), static_cast<qsizetype>(kColumnScaleSample.size())));
    for (int nColumn = 0; nColumn < m_pListModel->columnCount(); ++nColumn)
        horizontalHeader()->resizeSection(
            nColumn, std::max(ScaleColumnWidth(m_pListModel->ColumnWidth(nColumn), nSampleWidth),
                              ColumnContentWidth(nColumn)));
    // A new list starts at its first column, whatever the last one scrolled to.
    horizontalScrollBar()->setValue(0);
}

int CSortListView::ColumnContentWidth(int nColumn) {
    const QFontMetrics metrics = fontMetrics();
    const CWidestText widest = WidestColumnText(
        m_pListModel->List(), nColumn, WidthBoundOf(font()), [&](std::string_view text) {
            const std::string strLine = SingleLineText(text);
            return metrics.horizontalAdvance(
                QString::fromUtf8(strLine.data(), static_cast<qsizetype>(strLine.size())));
        });
    if (widest.nRow < 0)
        return 0;
    // What a cell needs beside its text, the margins and the image of a first
    // cell, as the delegate sizes the first row: a row on screen, so the model
    // is asked for no other. The grid line takes one more pixel.
    const QString strFirst = m_pListModel->index(0, nColumn).data().toString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = m_pListModel->index(0, nColumn);
    const int nBeside = itemDelegateForIndex(first)->sizeHint(option, first).width() -
                        metrics.horizontalAdvance(strFirst);
    const int nMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return widest.nWidth + std::max(nBeside, nMargin) + (showGrid() ? 1 : 0);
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
