#include "qt/taskmgr/TaskListModel.h"

#include "qt/taskmgr/DesktopIconList.h"

CTaskListModel::CTaskListModel(CSortListCtrl& list, const CDesktopIconList& icons, QObject* pParent)
    : CSortListModel(list, pParent), m_icons(icons) {}

QVariant CTaskListModel::RowDecoration(int nImage) const {
    const QIcon icon = m_icons.Icon(nImage);
    return icon.isNull() ? QVariant() : QVariant(icon);
}
