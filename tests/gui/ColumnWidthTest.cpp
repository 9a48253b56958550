// Column widths in the fonts people have: the column spec's widths scaled so that every
// text the views and the task manager write fits its column, and a width the
// user gave a column kept until the columns themselves change.

#include "GuiTesting.h"
#include "ProcessTesting.h"
#include "TaskDlgTesting.h"

#include "../core/FakeWineProcess.h"
#include "Fixtures.h"

#include "qt/listctrl/SortListModel.h"
#include "qt/listctrl/SortListView.h"
#include "taskmgr/TaskRows.h"
#include "views/DetailSelector.h"
#include "views/TreeMenus.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The room a cell's text has: the column less the item view's text margins.
int TextRoom(CSortListView& view, int nColumn) {
    const int nMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.horizontalHeader()->sectionSize(nColumn) - 2 * nMargin;
}

// In the templates' fonts a Latin letter, digit or blank is 6 pixels wide and
// a Chinese character 12; a list keeps a few pixels of its column free.
constexpr int kTemplateNarrowWidth = 6;
constexpr int kTemplateWideWidth = 12;
constexpr int kTemplateCellMargins = 8;

bool FitsTheTemplatesColumn(const QString& strText, int nSpecWidth) {
    int nWidth = kTemplateCellMargins;
    for (const QChar ch : strText)
        nWidth += ch.unicode() < 0x80 ? kTemplateNarrowWidth : kTemplateWideWidth;
    return nWidth <= nSpecWidth;
}

// Every cell that fit its column in the templates' font fits it here. (Byte
// arrays and long notes never fit; they are cut as they always were.)
void ExpectCellsFit(CSortListView& view, const std::string& strWhat, int nFirstRow = 0,
                    int nRowCount = -1) {
    const CSortListModel& model = *view.ListModel();
    const int nEnd = nRowCount < 0 ? model.rowCount() : nFirstRow + nRowCount;
    for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn) {
        const int nRoom = TextRoom(view, nColumn);
        for (int nRow = nFirstRow; nRow < nEnd; ++nRow) {
            const QString strText = model.index(nRow, nColumn).data().toString();
            if (!FitsTheTemplatesColumn(strText, model.ColumnWidth(nColumn)))
                continue;
            EXPECT_LE(view.fontMetrics().horizontalAdvance(strText), nRoom)
                << strWhat << ": \"" << strText.toStdString() << "\" in column " << nColumn;
        }
    }
}

std::vector<QModelIndex> AllNodes(CPeTreeCtrl& tree, const QModelIndex& parent = {}) {
    std::vector<QModelIndex> vecNodes;
    for (int nRow = 0; nRow < tree.Model().rowCount(parent); ++nRow) {
        const QModelIndex child = tree.Model().index(nRow, 0, parent);
        vecNodes.push_back(child);
        for (const QModelIndex& grandChild : AllNodes(tree, child))
            vecNodes.push_back(grandChild);
    }
    return vecNodes;
}

struct CFontCase {
    const char* m_pszName;
    const char* m_pszFamily;
};

// The application font for one test: the windows take it when they are made.
class ColumnWidthFonts : public testing::TestWithParam<CFontCase> {
protected:
    void SetUp() override {
        QFont font(QString::fromUtf8(GetParam().m_pszFamily));
        font.setPointSize(9);
        QApplication::setFont(font);
    }
    void TearDown() override { QApplication::setFont(m_oldFont); }

private:
    QFont m_oldFont = QApplication::font();
};

TEST_P(ColumnWidthFonts, EveryViewAndDetailListOfTheFixturesFits) {
    for (const char* pszFixture : {"hello.exe", "exports.dll", "ordinal.exe", "norelocs.exe"}) {
        CTestLumvexDlg dlg;
        dlg.LoadPeFile(QString::fromStdString(FixturePath(pszFixture)));
        ASSERT_TRUE(dlg.m_vecMessages.empty()) << pszFixture;
        for (const QModelIndex& node : AllNodes(dlg.Tree())) {
            const std::string strWhat =
                std::string(pszFixture) + " " + node.data().toString().toStdString();
            dlg.OnTreeClick(node);
            ExpectCellsFit(dlg.FieldListView(), strWhat);
            int nIndex = -1;
            const TreeMenu* pMenu = FindTreeMenu(dlg.Tree().GetNodeKind(node, nIndex));
            if (pMenu == nullptr)
                continue;
            dlg.Tree().setCurrentIndex(node);
            for (const TreeMenuItem& item : pMenu->m_items) {
                dlg.ShowSelectedDetail(item.m_nSelector);
                ExpectCellsFit(dlg.FieldListView(), strWhat + " " + item.m_pszText);
            }
        }
    }
}

TEST_P(ColumnWidthFonts, TheTaskManagersRowsOfAWineProgramFit) {
    CFakeWineProcess helper(RealPath(FixturePath("hello.exe")));
    ASSERT_TRUE(helper.IsReady());
    CTestTaskDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const int nRow =
        FindModelRow(dlg.ProcessModel(), kProcessIdColumn, QString::number(helper.Pid()));
    ASSERT_GE(nRow, 0);
    ExpectCellsFit(dlg.ProcessView(), "process row", nRow, 1);
    LeftClickList(dlg.ProcessView(), PointOnListRow(dlg.ProcessView(), nRow));
    const int nModule =
        FindModelRow(dlg.ModuleModel(), kModuleNameColumn, QStringLiteral("hello.exe"));
    ASSERT_GE(nModule, 0);
    ExpectCellsFit(dlg.ModuleView(), "module row", nModule, 1);
    for (CSortListView* pView : {&dlg.ProcessView(), &dlg.ModuleView()}) {
        const CSortListModel& model = *pView->ListModel();
        for (int nColumn = 0; nColumn < model.columnCount(); ++nColumn) {
            const QString strTitle = model.headerData(nColumn, Qt::Horizontal).toString();
            ASSERT_TRUE(FitsTheTemplatesColumn(strTitle, model.ColumnWidth(nColumn)));
            EXPECT_LE(pView->fontMetrics().horizontalAdvance(strTitle), TextRoom(*pView, nColumn))
                << strTitle.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ColumnWidthFonts,
                         testing::Values(CFontCase{"DejaVuSans", "DejaVu Sans"},
                                         CFontCase{"NotoSansCjkSc", "Noto Sans CJK SC"},
                                         CFontCase{"LiberationSerif", "Liberation Serif"}),
                         [](const testing::TestParamInfo<CFontCase>& testInfo) {
                             return std::string(testInfo.param.m_pszName);
                         });

class ColumnWidthKept : public testing::Test {
protected:
    void SetUp() override {
        m_list.SetColumnSpec("名字, 100; 数, 80;");
        m_list.AddRow({"b", "2"});
        m_list.AddRow({"a", "1"});
        m_view.SetListModel(&m_model);
        m_view.resize(400, 200);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    int Width(int nColumn) { return m_view.horizontalHeader()->sectionSize(nColumn); }

    CSortListCtrl m_list;
    CSortListModel m_model{m_list};
    CSortListView m_view;
};

TEST_F(ColumnWidthKept, AWidthTheUserChoseStaysUntilTheColumnsChange) {
    EXPECT_EQ(Width(0), ScaledSpecWidth(m_view, 100));
    EXPECT_EQ(Width(1), ScaledSpecWidth(m_view, 80));
    m_view.horizontalHeader()->resizeSection(1, 333); // as a drag of the divider does

    // A sort, and new rows as a refresh brings them, keep it.
    QTest::mouseClick(m_view.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, m_view.horizontalHeader()->height() / 2));
    {
        CSortListBulkChange bulk(m_model);
        m_list.DeleteAllRows();
        m_list.AddRow({"c", "3"});
    }
    m_list.AddRow({"d", "4"});
    EXPECT_EQ(m_list.SortColumn(), 0);
    EXPECT_EQ(Width(1), 333);

    // New columns, in one reset as a tree click makes them, start from the column spec.
    {
        CSortListBulkChange bulk(m_model);
        m_list.ResetList();
        m_list.SetColumnSpec("名字, 100; 数, 80;");
    }
    EXPECT_EQ(Width(1), ScaledSpecWidth(m_view, 80));
}

// Scaling keeps the columns' proportions: twice the column spec's width, twice the pixels.
TEST_F(ColumnWidthKept, ABiggerFontScalesEveryColumnAlike) {
    QFont font = m_view.font();
    font.setPointSize(font.pointSize() * 2);
    m_view.setFont(font);
    EXPECT_EQ(Width(0), ScaledSpecWidth(m_view, 100));
    EXPECT_GT(Width(0), ScaledSpecWidth(m_view, 80));
    EXPECT_NEAR(static_cast<double>(Width(0)) / Width(1), 100.0 / 80.0, 0.02);
}
} // namespace
