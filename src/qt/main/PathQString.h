#pragma once
// Paths between the file system's bytes and the window's QStrings, without
// losing a byte that is not UTF-8 (oxl_PathBytes.h).

#include "cmn/oxl_PathBytes.h"

#include <QString>

#include <string>

inline QString PathToQString(const std::string& strBytes) {
    return QString::fromStdU16String(PathBytesToText(strBytes));
}

inline std::string QStringToPath(const QString& strPath) {
    return PathTextToBytes(strPath.toStdU16String());
}

// What the title, the status line and the boxes show of a path.
inline QString DisplayPath(const QString& strPath) {
    return QString::fromStdU16String(PathDisplayText(strPath.toStdU16String()));
}
