#pragma once
// A task manager list's icons: the desktop's icon for each file's type, and a
// generic application icon for a file that has none or cannot be found.

#include "taskmgr/FileIconList.h"

#include <QFileIconProvider>
#include <QIcon>

#include <vector>

class CDesktopIconList : public CFileIconList {
public:
    int AddFileIcon(const std::string& strPath) override;
    void RemoveAllIcons() override { m_vecIcons.clear(); }

    int IconCount() const { return static_cast<int>(m_vecIcons.size()); }
    // The null icon outside the list.
    QIcon Icon(int nIndex) const;

    static QIcon GenericApplicationIcon();

private:
    QFileIconProvider m_provider;
    std::vector<QIcon> m_vecIcons;
};
