#include "qt/main/PictureDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

CPictureDlg::CPictureDlg(const QImage& image, const QString& strTitle, QWidget* pParent)
    : QDialog(pParent), m_image(image) {
    setWindowTitle(strTitle);
    auto* pLabel = new QLabel(this);
    // Unscaled: one pixel of the picture is one pixel of the screen.
    pLabel->setPixmap(QPixmap::fromImage(m_image));
    pLabel->setAlignment(Qt::AlignCenter);
    pLabel->setMinimumSize(m_image.size());
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}
