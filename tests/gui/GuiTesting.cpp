#include "GuiTesting.h"

#include <string>
#include <vector>

#include "listctrl/ColumnScale.h"

#include "cmn/oxl_CommandLine.h"
#include "qt/main/PathQString.h"

#include <QAction>
#include <QHeaderView>
#include <QStyle>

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
    RunScriptedMenu(menu, m_strMenuChoice, m_listMenuTexts, &m_listDisabledMenuTexts);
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

void RunScriptedMenu(QMenu& menu, const QString& strChoice, QStringList& listTexts,
                     QStringList* pDisabledTexts) {
    listTexts.clear();
    if (pDisabledTexts != nullptr)
        pDisabledTexts->clear();
    QAction* pChosen = nullptr;
    for (QAction* pAction : menu.actions()) {
        listTexts.append(pAction->text());
        if (pDisabledTexts != nullptr && !pAction->isEnabled())
            pDisabledTexts->append(pAction->text());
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
    // The closing null is part of the array but not of the count, as with main's argv: two
    // arguments give a count of 2 and three entries.
    vecArgv.push_back(nullptr);
    SetCmdArgs(static_cast<int>(vecArgs.size()), vecArgv.data());
}

QModelIndex FindTreeNode(CPeTreeCtrl& tree, std::initializer_list<const char*> path) {
    QAbstractItemModel& model = tree.Model();
    QModelIndex parent;
    // Each step searches the children of the node found before, and the first match wins among
    // equal texts. A missing step ends the search with an invalid index; an empty path gives an
    // invalid index too, which stands for the root.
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
        // Two pixels from the left edge of column 0 lies in the indentation, and three pixels
        // before the viewport's right edge lies past a short text. Both keep the row's vertical
        // centre.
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
    // The width depends on the view's font, so the sample text is measured there and not assumed.
    // Expected widths therefore hold on machines with other fonts.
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

std::vector<std::string> CutCells(CSortListView& view, const std::string& strWhere) {
    std::vector<std::string> vecCut;
    QAbstractItemModel& model = *view.model();
    const QFontMetrics metrics = view.fontMetrics();
    const int nMargin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn) {
        const int nWidth = view.horizontalHeader()->sectionSize(nColumn);
        for (int nRow = 0; nRow < model.rowCount(); ++nRow) {
            const QString strText = model.index(nRow, nColumn).data().toString();
            const bool bOneLine = !strText.contains(u'\n') && !strText.contains(u'\r');
            if (!bOneLine || metrics.horizontalAdvance(strText) + nMargin > nWidth)
                vecCut.push_back(strWhere + " " + std::to_string(nRow) + "," +
                                 std::to_string(nColumn) + ": " + strText.toStdString());
        }
    }
    return vecCut;
}

void ExpectColumnsFit(CSortListView& view, const std::vector<int>& vecSpecWidths) {
    const std::vector<int> vecWidths = SectionWidths(view);
    const std::vector<int> vecScaled = ScaledSpecWidths(view, vecSpecWidths);
    ASSERT_EQ(vecWidths.size(), vecScaled.size());
    for (std::size_t i = 0; i < vecWidths.size(); ++i)
        EXPECT_GE(vecWidths[i], vecScaled[i]) << i;
    EXPECT_EQ(CutCells(view), std::vector<std::string>{});
}

void ExpectFieldListShows(CTestLumvexDlg& dlg, const CSortListCtrl& reference) {
    EXPECT_EQ(HeaderTitles(dlg.FieldListModel()), ColumnTitles(reference));
    ExpectColumnsFit(dlg.FieldListView(), ColumnWidths(reference));
    EXPECT_EQ(dlg.FieldListModel().rowCount(), reference.RowCount());
}

QStringList RowTexts(const CSortListModel& model, int nRow) {
    QStringList listTexts;
    for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn)
        listTexts.append(model.index(nRow, nColumn).data().toString());
    return listTexts;
}
