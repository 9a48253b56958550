#pragma once
// The header of a sortable list. A heading that was clicked draws itself from
// LayoutHeaderItem: the button face, the label inside its margins and, for the
// sort column, a triangle pointing up (ascending) or down (descending) at its
// right end, in colours where the triangle's lines show (HeaderColours.h).
// Headings never clicked are drawn by the style. What is sorted and
// which headings draw themselves is read from the list behind the model.

#include <QHeaderView>

class CSortHeaderState;

class CSortHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CSortHeaderCtrl(QWidget* pParent = nullptr);

protected:
    // A second click within the double-click time is a click of its own: it
    // sorts again. On a divider it stays a double-click.
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void paintSection(QPainter* pPainter, const QRect& rect, int nLogicalIndex) const override;

private:
    bool IsOnDivider(int nPosition) const;
    // Null while the model is not a sortable list's.
    const CSortHeaderState* HeaderState() const;
    void DrawItem(QPainter& painter, const QRect& rect, int nLogicalIndex,
                  const CSortHeaderState& state) const;
};
