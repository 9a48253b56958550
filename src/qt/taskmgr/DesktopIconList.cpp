#include "qt/taskmgr/DesktopIconList.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

int CDesktopIconList::AddFileIcon(const std::string& strPath) {
    QIcon icon;
    if (!strPath.empty()) {
        const QFileInfo info(QFile::decodeName(strPath.c_str()));
        // A module's file may have been deleted or renamed since it was mapped.
        if (info.exists())
            icon = m_provider.icon(info);
    }
    m_vecIcons.push_back(icon.isNull() ? GenericApplicationIcon() : icon);
    return static_cast<int>(m_vecIcons.size()) - 1;
}

QIcon CDesktopIconList::Icon(int nIndex) const {
    if (nIndex < 0 || nIndex >= IconCount())
        return {};
    return m_vecIcons[static_cast<std::size_t>(nIndex)];
}

QIcon CDesktopIconList::GenericApplicationIcon() {
    // Desktops without an icon theme still have the style's plain file icon.
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}
