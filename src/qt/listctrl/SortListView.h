#pragma once
// The report list that shows a CSortListModel: left-aligned columns as wide
// as the column spec text says, scaled to the font (ColumnScale.h), grid lines, whole-row selection
// that stays visible without focus, and rows of one height so that 100 000 of them lay out as fast
// as ten. A click on a heading sorts the list (the header, a CSortHeaderCtrl, then marks the sort
// column); its owner needs no wiring. The list commands hook in through the virtual handlers and
// the signals.

#include <QTableView>

class CSortListModel;

class CSortListView : public QTableView {
    Q_OBJECT
public:
    explicit CSortListView(QWidget* pParent = nullptr);

    // The model is not owned; it must outlive the view or be detached first.
    void SetListModel(CSortListModel* pModel);
    CSortListModel* ListModel() const { return m_pListModel; }

signals:
    // After the list has sorted by the clicked column.
    void ColumnClicked(int nColumn);
    void ContextMenuRequested(const QPoint& ptGlobal, const QModelIndex& index);

protected:
    // Returns true when the key was handled; the default handles none.
    virtual bool OnListKeyPress(QKeyEvent* pEvent);
    // The default only emits ContextMenuRequested.
    virtual void OnListContextMenu(const QPoint& ptGlobal, const QModelIndex& index);
    // The default sorts the list by the column, then emits ColumnClicked.
    virtual void OnColumnClicked(int nColumn);

    // Home and End go to the first and the last row, as in a report list,
    // not to the ends of the current row.
    QModelIndex moveCursor(CursorAction eAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

    // A new font scales the column spec's widths anew.
    void changeEvent(QEvent* pEvent) override;

private:
    // The column spec's widths scaled to the font, each widened to the widest
    // cell of its column, when the columns are new; for new rows in the same
    // columns only the columns a cell needs wider grow, so a width the user
    // chose otherwise stays.
    void ApplyNewColumnWidths();
    void ApplyColumnWidths();
    // What the column's widest cell needs to show whole in the view's font.
    int ColumnContentWidth(int nColumn);

    CSortListModel* m_pListModel = nullptr;
    unsigned m_uAppliedColumnSet = 0;
};
