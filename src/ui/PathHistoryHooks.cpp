// The path history's place in the main window: restored at start, written on
// close, and a successful load puts its path first. The combo box's entries are
// the history; CPathHistory decides what they become.

#include "app/ConfigLocation.h"
#include "app/PathHistory.h"
#include "ui/LumvexDlg.h"
#include "ui/PathQString.h"

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace {
// Paths are kept as the file system's bytes, as the loader gets them.
std::string ToFileName(const QString& strText) {
    return QStringToPath(strText);
}

QString FromFileName(const std::string& strName) {
    return PathToQString(strName);
}

CPathHistory HistoryOf(const QComboBox& comboPath) {
    std::vector<std::string> vecPaths;
    for (int i = 0; i < comboPath.count(); ++i)
        vecPaths.push_back(ToFileName(comboPath.itemText(i)));
    return CPathHistory(std::move(vecPaths));
}

void ShowHistory(QComboBox& comboPath, const CPathHistory& history) {
    QStringList listPaths;
    for (const std::string& strPath : history.GetPaths())
        listPaths.append(FromFileName(strPath));
    comboPath.clear();
    comboPath.addItems(listPaths);
}
} // namespace

void CLumvexDlg::LoadPathHistory() {
    const int nBefore = m_comboPath.count();
    CPathHistory history = HistoryOf(m_comboPath);
    if (!history.Load(ConfigFilePath(RunningProgramDir(ToFileName(m_strModuleDir)))))
        return;
    ShowHistory(m_comboPath, history);
    // The edit field shows the most recent of the restored paths.
    m_strPath = m_comboPath.itemText(nBefore);
    UpdateData(false);
}

void CLumvexDlg::SavePathHistory() {
    // Every failure is silent: the old file, if any, stays as it was.
    HistoryOf(m_comboPath)
        .Save(PrepareConfigFilePath(RunningProgramDir(ToFileName(m_strModuleDir))));
}

void CLumvexDlg::AddPathHistory(const QString& strPath) {
    CPathHistory history = HistoryOf(m_comboPath);
    if (!history.Add(ToFileName(strPath)))
        return;
    ShowHistory(m_comboPath, history);
    m_strPath = strPath;
    UpdateData(false);
}
