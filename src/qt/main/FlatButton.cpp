#include "qt/main/FlatButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// The focus mark keeps this far inside the frame, off the label's edges.
constexpr int kFocusInset = 3;
} // namespace

CFlatButton::CFlatButton(QWidget* pParent) : QPushButton(pParent) {
    setFlat(true);
    // Entering and leaving repaint the button, so the hover face shows.
    setAttribute(Qt::WA_Hover);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QPalette& palette = this->palette();
    const QRect rcFrame = rect().adjusted(0, 0, -1, -1);

    if (isDown())
        painter.fillRect(rect(), palette.color(QPalette::Mid));
    else if (underMouse() && isEnabled())
        painter.fillRect(rect(), palette.color(QPalette::Midlight));
    painter.setPen(palette.color(isDown() ? QPalette::Shadow : QPalette::Dark));
    painter.drawRect(rcFrame);

    painter.drawControl(QStyle::CE_PushButtonLabel, option);

    if (hasFocus()) {
        QPen pen(palette.color(QPalette::ButtonText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rcFrame.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset));
    }
}
