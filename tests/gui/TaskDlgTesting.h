#pragma once
// The task manager dialog with its menu replaced by a record and its modal run
// by a script, and helpers that click its lists as the mouse does.

#include "qt/taskmgr/TaskDlg.h"

#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class CTestTaskDlg : public CTaskDlg {
public:
    using CTaskDlg::CTaskDlg;

    // Shows the dialog, runs the script and answers as a modal run ends:
    // Accepted only when the script's actions accepted it.
    int exec() override;

    std::function<void(CTestTaskDlg&)> m_fnScript;
    QStringList m_listMenuTexts; // the items of the last menu shown
    QString m_strMenuChoice;     // the item to trigger; empty closes the menu
    int m_nMenus = 0;

protected:
    void RunListMenu(QMenu& menu, const QPoint& ptGlobal) override;
};

// The row of the model whose cell in the column holds the text; -1 when none does.
int FindModelRow(const CSortListModel& model, int nColumn, const QString& strText);
// A point on the row in viewport coordinates, the row scrolled into view first.
QPoint PointOnListRow(CSortListView& view, int nRow);
// A point of the viewport below the last row.
QPoint PointBelowRows(CSortListView& view);
void LeftClickList(CSortListView& view, const QPoint& pt);
// Press, release and the context menu event that a right click brings.
void RightClickList(CSortListView& view, const QPoint& pt);
void ClickColumnHeading(CSortListView& view, int nColumn);
