#include "TaskDlgTesting.h"

#include "GuiTesting.h"

#include "qt/listctrl/SortListModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QTest>

int CTestTaskDlg::exec() {
    // Clears the result of an earlier run, so a script that decides nothing ends as Rejected.
    setResult(QDialog::Rejected);
    show();
    if (m_fnScript)
        m_fnScript(*this);
    const int nResult = result();
    hide();
    return nResult;
}

void CTestTaskDlg::RunListMenu(QMenu& menu, const QPoint&) {
    ++m_nMenus;
    RunScriptedMenu(menu, m_strMenuChoice, m_listMenuTexts);
}

int FindModelRow(const CSortListModel& model, int nColumn, const QString& strText) {
    for (int nRow = 0; nRow < model.rowCount(); ++nRow)
        if (model.index(nRow, nColumn).data().toString() == strText)
            return nRow;
    return -1;
}

QPoint PointOnListRow(CSortListView& view, int nRow) {
    const QModelIndex index = view.model()->index(nRow, 0);
    view.scrollTo(index);
    return view.visualRect(index).center();
}

QPoint PointBelowRows(CSortListView& view) {
    // A list of many rows is made tall enough to leave room below them.
    const int nRows = view.model()->rowCount();
    const QHeaderView* pRows = view.verticalHeader();
    const int nRowsHeight =
        nRows > 0 ? pRows->sectionPosition(nRows - 1) + pRows->sectionSize(nRows - 1) : 0;
    constexpr int kRoomBelow = 30;
    if (view.viewport()->height() < nRowsHeight + kRoomBelow)
        view.resize(view.width(), view.height() + nRowsHeight + kRoomBelow);
    // Section positions match viewport coordinates only while the list is scrolled to the top.
    view.scrollToTop();
    return QPoint(10, nRowsHeight + kRoomBelow / 2);
}

void LeftClickList(CSortListView& view, const QPoint& pt) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pt);
}

void RightClickList(CSortListView& view, const QPoint& pt) {
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, pt);
    // QTest sends press and release alone, so the context menu event is sent by hand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, view.viewport()->mapToGlobal(pt));
    QApplication::sendEvent(view.viewport(), &event);
}

void ClickColumnHeading(CSortListView& view, int nColumn) {
    QHeaderView* pHeader = view.horizontalHeader();
    const QPoint pt(pHeader->sectionViewportPosition(nColumn) + pHeader->sectionSize(nColumn) / 2,
                    pHeader->height() / 2);
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
}
