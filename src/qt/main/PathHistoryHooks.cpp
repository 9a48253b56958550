// The path history in the combo box: its entries are the presenter's history,
// in its order.

#include "qt/main/LumvexDlg.h"

#include "qt/main/PathQString.h"

#include <QStringList>

void CLumvexDlg::SetPathHistory(const std::vector<std::string>& vecPaths) {
    // Paths are kept as the file system's bytes, as the loader gets them.
    QStringList listPaths;
    for (const std::string& strPath : vecPaths)
        listPaths.append(PathToQString(strPath));
    m_comboPath.clear();
    m_comboPath.addItems(listPaths);
}
