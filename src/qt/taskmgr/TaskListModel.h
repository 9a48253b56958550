#pragma once
// A task manager list's model: the rows of the list, each first cell with the
// icon its row's image index names.

#include "qt/listctrl/SortListModel.h"

class CDesktopIconList;

class CTaskListModel : public CSortListModel {
    Q_OBJECT
public:
    // Neither the list nor the icons are owned; both must outlive the model.
    CTaskListModel(CSortListCtrl& list, const CDesktopIconList& icons, QObject* pParent = nullptr);

protected:
    QVariant RowDecoration(int nImage) const override;

private:
    const CDesktopIconList& m_icons;
};
