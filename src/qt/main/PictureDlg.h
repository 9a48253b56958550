#pragma once
// Shows an icon, cursor or bitmap resource at its real size: people look at
// a picture faster than they read its header.

#include <QDialog>
#include <QImage>

class CPictureDlg : public QDialog {
public:
    CPictureDlg(const QImage& image, const QString& strTitle, QWidget* pParent = nullptr);

    const QImage& Picture() const { return m_image; }

private:
    QImage m_image;
};
