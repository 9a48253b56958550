#include "qt/listctrl/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

void CopyTextToClipboard(const QWidget* pOwner, std::string_view strText) {
    if (pOwner == nullptr)
        return;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (pClipboard == nullptr)
        return;
    pClipboard->setText(QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size())),
                        QClipboard::Clipboard);
}
