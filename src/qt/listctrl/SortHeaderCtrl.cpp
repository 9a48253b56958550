#include "qt/listctrl/SortHeaderCtrl.h"

#include "listctrl/HeaderColours.h"
#include "listctrl/HeaderLinePixels.h"
#include "listctrl/SortHeaderGeometry.h"
#include "listctrl/SortHeaderState.h"
#include "qt/listctrl/SortListModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace {
// The geometry works on rectangles whose right and bottom edges are outside.
HeaderRect ToHeaderRect(const QRect& rc) {
    return {rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
}

QRect ToQRect(const HeaderRect& rc) {
    return QRect(rc.m_nLeft, rc.m_nTop, rc.m_nRight - rc.m_nLeft, rc.m_nBottom - rc.m_nTop);
}

HeaderRgb ToRgb(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

QColor ToQColor(const HeaderRgb& rgb) {
    return QColor(rgb.m_byRed, rgb.m_byGreen, rgb.m_byBlue);
}

// The header's face and pens from a palette where the triangle's lines show.
void UseVisibleHeaderColours(QWidget& header) {
    QPalette palette = header.palette();
    const HeaderColours chosen = ChooseHeaderColours({ToRgb(palette.color(QPalette::Button)),
                                                      ToRgb(palette.color(QPalette::Light)),
                                                      ToRgb(palette.color(QPalette::Dark))});
    palette.setColor(QPalette::Button, ToQColor(chosen.m_face));
    palette.setColor(QPalette::Light, ToQColor(chosen.m_light));
    palette.setColor(QPalette::Dark, ToQColor(chosen.m_dark));
    header.setPalette(palette);
}

// Centred wins over right-aligned; anything else is left-aligned.
Qt::Alignment LabelAlignment(Qt::Alignment eHeading) {
    if (eHeading & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (eHeading & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}
} // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent) {
    // The sort column is marked by our own triangle, never by the style's arrow.
    setSortIndicatorShown(false);
    // Columns are as wide as their spec text says, however narrow.
    setMinimumSectionSize(0);
    UseVisibleHeaderColours(*this);
}

void CSortHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const int nPosition = pEvent->position().toPoint().x();
    if (pEvent->button() == Qt::LeftButton && !IsOnDivider(nPosition)) {
        // Pressed anew, so the release that follows clicks the heading.
        mousePressEvent(pEvent);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(pEvent);
}

// Where the header's grip lets the user resize a column.
bool CSortHeaderCtrl::IsOnDivider(int nPosition) const {
    const int nMargin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    return logicalIndexAt(nPosition - nMargin) != logicalIndexAt(nPosition + nMargin);
}

const CSortHeaderState* CSortHeaderCtrl::HeaderState() const {
    const auto* pModel = qobject_cast<const CSortListModel*>(model());
    return pModel != nullptr ? &pModel->List().HeaderState() : nullptr;
}

void CSortHeaderCtrl::paintSection(QPainter* pPainter, const QRect& rect, int nLogicalIndex) const {
    const CSortHeaderState* pState = HeaderState();
    if (pState == nullptr || !pState->IsOwnerDrawn(nLogicalIndex) || !rect.isValid()) {
        QHeaderView::paintSection(pPainter, rect, nLogicalIndex);
        return;
    }
    pPainter->save();
    DrawItem(*pPainter, rect, nLogicalIndex, *pState);
    pPainter->restore();
}

void CSortHeaderCtrl::DrawItem(QPainter& painter, const QRect& rect, int nLogicalIndex,
                               const CSortHeaderState& state) const {
    painter.setClipRect(rect, Qt::IntersectClip);
    const QPalette& palette = this->palette();
    painter.fillRect(rect, palette.color(QPalette::Button));

    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, nLogicalIndex);
    const bool bPressed = (option.state & QStyle::State_Sunken) != 0;
    const HeaderItemLayout layout = LayoutHeaderItem(
        ToHeaderRect(rect), bPressed, state.ShowsTriangle(nLogicalIndex), state.IsSortAscending());

    if (layout.m_bDrawText) {
        const QRect rcLabel = ToQRect(layout.m_rcLabel);
        const QString strLabel =
            fontMetrics().elidedText(option.text, Qt::ElideRight, rcLabel.width());
        painter.setFont(font());
        painter.setPen(palette.color(QPalette::ButtonText));
        const Qt::Alignment alignment = LabelAlignment(option.textAlignment) | Qt::AlignVCenter;
        painter.drawText(
            rcLabel, static_cast<int>(alignment.toInt()) | Qt::TextSingleLine | Qt::TextDontClip,
            strLabel);
    }

    // Pixel by pixel: each line stops short of its end point, which the next
    // line (or nothing) draws.
    for (const HeaderLine& line : layout.m_vecTriangle) {
        const QColor color =
            palette.color(line.m_ePen == HeaderPen::Light ? QPalette::Light : QPalette::Dark);
        for (const HeaderPoint& pt : LinePixels(line))
            painter.fillRect(QRect(pt.m_nX, pt.m_nY, 1, 1), color);
    }
}
