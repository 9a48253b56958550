#include "GuiTesting.h"

#include "listctrl/ColumnScale.h"

#include "cmn/oxl_CommandLine.h"
#include "qt/main/PathQString.h"

#include <QAction>
#include <QHeaderView>

#include <QTest>
#include <gtest/gtest.h>

void CTestLumvexDlg::ShowMessageBox(const QString& strText, const QString& strCaption) {
    m_vecMessages.push_back({strText, strCaption});
}

QString CTestLumvexDlg::AskOpenFileName() {
    ++m_nOpenDialogs;
    return m_strFileToChoose;
}

void CTestLumvexDlg::RunTreeMenu(QMenu& menu, const QPoint&) {
    ++m_nMenus;
    RunScriptedMenu(menu, m_strMenuChoice, m_listMenuTexts);
}

bool CTestLumvexDlg::ReadPathHistory(const std::string&, CPathHistory&) {
    ++m_nHistoryLoads;
    m_strModuleDirAtHistoryLoad = ModuleDir();
    return false;
}

void CTestLumvexDlg::SetPathHistory(const std::vector<std::string>& vecPaths) {
    if (!vecPaths.empty())
        m_listHistoryAdds.append(PathToQString(vecPaths.front()));
}

void RunScriptedMenu(QMenu& menu, const QString& strChoice, QStringList& listTexts) {
    listTexts.clear();
    QAction* pChosen = nullptr;
    for (QAction* pAction : menu.actions()) {
        listTexts.append(pAction->text());
        if (!strChoice.isEmpty() && pAction->text() == strChoice)
            pChosen = pAction;
    }
    if (pChosen != nullptr)
        pChosen->trigger();
}

void SetTestCmdArgs(const std::vector<std::string>& vecArgs) {
    std::vector<const char*> vecArgv;
    for (const std::string& strArg : vecArgs)
        vecArgv.push_back(strArg.c_str());
    vecArgv.push_back(nullptr);
    SetCmdArgs(static_cast<int>(vecArgs.size()), vecArgv.data());
}

QModelIndex FindTreeNode(CPeTreeCtrl& tree, std::initializer_list<const char*> path) {
    QAbstractItemModel& model = tree.Model();
    QModelIndex parent;
    for (const char* pszText : path) {
        QModelIndex found;
        for (int nRow = 0; nRow < model.rowCount(parent); ++nRow) {
            QModelIndex child = model.index(nRow, 0, parent);
            if (child.data().toString() == QString::fromUtf8(pszText)) {
                found = child;
                break;
            }
        }
        if (!found.isValid())
            return {};
        parent = found;
    }
    return parent;
}

QStringList ChildTexts(CPeTreeCtrl& tree, const QModelIndex& parent) {
    QStringList listTexts;
    for (int nRow = 0; nRow < tree.Model().rowCount(parent); ++nRow)
        listTexts.append(tree.Model().index(nRow, 0, parent).data().toString());
    return listTexts;
}

QPoint PointOnRow(CPeTreeCtrl& tree, const QModelIndex& index, RowSpot eSpot) {
    const QRect rc = tree.visualRect(index);
    switch (eSpot) {
    case RowSpot::Indent:
        return QPoint(tree.columnViewportPosition(0) + 2, rc.center().y());
    case RowSpot::RightOfText:
        return QPoint(tree.viewport()->width() - 3, rc.center().y());
    case RowSpot::Text:
        break;
    }
    return rc.center();
}

void ClickTree(CPeTreeCtrl& tree, const QPoint& pt, Qt::MouseButton eButton) {
    QTest::mouseClick(tree.viewport(), eButton, Qt::NoModifier, pt);
}

QStringList HeaderTitles(const CSortListModel& model) {
    QStringList listTitles;
    for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn)
        listTitles.append(model.headerData(nColumn, Qt::Horizontal).toString());
    return listTitles;
}

std::vector<int> SectionWidths(CSortListView& view) {
    std::vector<int> vecWidths;
    for (int nColumn = 0; nColumn < view.horizontalHeader()->count(); ++nColumn)
        vecWidths.push_back(view.horizontalHeader()->sectionSize(nColumn));
    return vecWidths;
}

int ScaledSpecWidth(CSortListView& view, int nSpecWidth) {
    const QString strSample = QString::fromLatin1(
        kColumnScaleSample.data(), static_cast<qsizetype>(kColumnScaleSample.size()));
    return ScaleColumnWidth(nSpecWidth, view.fontMetrics().horizontalAdvance(strSample));
}

std::vector<int> ScaledSpecWidths(CSortListView& view, const std::vector<int>& vecSpecWidths) {
    std::vector<int> vecWidths;
    for (int nSpecWidth : vecSpecWidths)
        vecWidths.push_back(ScaledSpecWidth(view, nSpecWidth));
    return vecWidths;
}

QStringList ColumnTitles(const CSortListCtrl& list) {
    QStringList listTitles;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        listTitles.append(QString::fromStdString(list.ColumnTitle(nColumn)));
    return listTitles;
}

std::vector<int> ColumnWidths(const CSortListCtrl& list) {
    std::vector<int> vecWidths;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        vecWidths.push_back(list.ColumnWidth(nColumn));
    return vecWidths;
}

void ExpectFieldListShows(CTestLumvexDlg& dlg, const CSortListCtrl& reference) {
    EXPECT_EQ(HeaderTitles(dlg.FieldListModel()), ColumnTitles(reference));
    EXPECT_EQ(SectionWidths(dlg.FieldListView()),
              ScaledSpecWidths(dlg.FieldListView(), ColumnWidths(reference)));
    EXPECT_EQ(dlg.FieldListModel().rowCount(), reference.RowCount());
}

QStringList RowTexts(const CSortListModel& model, int nRow) {
    QStringList listTexts;
    for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn)
        listTexts.append(model.index(nRow, nColumn).data().toString());
    return listTexts;
}
