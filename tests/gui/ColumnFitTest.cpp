// Every cell of every list readable without widening a column: each view and
// detail list of the fixtures and of Wine's 32-bit DLLs is measured cell by
// cell in the list's own font, as the delegate lays a cell out, and its
// column must hold it. Lists open at their first column.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "app/TreeMenus.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr const char* kWineDllDir = "/usr/lib/i386-linux-gnu/wine/i386-windows";

class ColumnFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
    }
    // Clicks every node and opens every detail list of its menu, and measures each.
    std::vector<std::string> CutCellsOfFile(const std::string& strPath) {
        m_dlg.LoadPeFile(QString::fromStdString(strPath));
        std::vector<std::string> vecCut;
        VisitNodes(QModelIndex(), QFileInfo(QString::fromStdString(strPath)).fileName(), vecCut);
        return vecCut;
    }
    void VisitNodes(const QModelIndex& parent, const QString& strWhere,
                    std::vector<std::string>& vecCut) {
        QAbstractItemModel& tree = m_dlg.Tree().Model();
        for (int nRow = 0; nRow < tree.rowCount(parent); ++nRow) {
            const QModelIndex node = tree.index(nRow, 0, parent);
            const std::string strNode = (strWhere + "/" + node.data().toString()).toStdString();
            m_dlg.Tree().setCurrentIndex(node);
            m_dlg.OnTreeClick(node);
            Collect(CutCells(m_dlg.FieldListView(), strNode), vecCut);
            int nIndex = -1;
            if (const TreeMenu* pMenu = FindTreeMenu(m_dlg.Tree().GetNodeKind(node, nIndex)))
                for (const TreeMenuItem& item : pMenu->m_items)
                    if (item.m_eAction == TreeMenuAction::DetailList) {
                        m_dlg.ShowSelectedDetail(item.m_nSelector);
                        Collect(CutCells(m_dlg.FieldListView(), strNode + " " + item.m_pszText),
                                vecCut);
                    }
            VisitNodes(node, QString::fromStdString(strNode), vecCut);
        }
    }
    static void Collect(const std::vector<std::string>& vecNew, std::vector<std::string>& vecAll) {
        // A few examples tell the fault; thousands only drown it.
        for (const std::string& strCut : vecNew)
            if (vecAll.size() < 20)
                vecAll.push_back(strCut);
    }

    CTestLumvexDlg m_dlg;
};

TEST_F(ColumnFitTest, EveryCellOfTheFixturesFitsItsColumn) {
    for (const char* pszName : {"hello.exe", "exports.dll", "norelocs.exe", "ordinal.exe",
                                "resources.exe", "startup.exe"}) {
        SCOPED_TRACE(pszName);
        EXPECT_EQ(CutCellsOfFile(FixturePath(pszName)), std::vector<std::string>{});
    }
}

// The DLLs where the walk-through found cut texts: long notes and flags,
// group cursors, string tables, manifests, and long export lists.
TEST_F(ColumnFitTest, EveryCellOfWineDllsFitsItsColumn) {
    int nChecked = 0;
    for (const char* pszName : {"comctl32.dll", "user32.dll", "ole32.dll", "riched20.dll",
                                "kernel32.dll", "msvcrt.dll", "crypt32.dll", "shell32.dll"}) {
        const std::string strPath = std::string(kWineDllDir) + "/" + pszName;
        if (!std::filesystem::exists(strPath))
            continue;
        SCOPED_TRACE(pszName);
        EXPECT_EQ(CutCellsOfFile(strPath), std::vector<std::string>{});
        ++nChecked;
    }
    if (nChecked == 0)
        GTEST_SKIP() << "no Wine DLLs in " << kWineDllDir;
}

// After the list was scrolled to its right end, the next view opens at its
// first column, and the header lies over the columns.
TEST_F(ColumnFitTest, NextViewStartsAtItsFirstColumnWithTheHeadingsOverTheColumns) {
    m_dlg.resize(500, 400);
    QTest::qWait(0);
    m_dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
    const QModelIndex text = FindTreeNode(m_dlg.Tree(), {"头部", "节头", ".text"});
    const QModelIndex dos = FindTreeNode(m_dlg.Tree(), {"头部", "DOS 头"});
    ASSERT_TRUE(text.isValid() && dos.isValid());
    CSortListView& view = m_dlg.FieldListView();
    m_dlg.OnTreeClick(text);
    QTest::qWait(0);
    QScrollBar& bar = *view.horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    QTest::qWait(0);
    m_dlg.OnTreeClick(dos);
    QTest::qWait(0);
    EXPECT_EQ(bar.value(), 0);
    QHeaderView& header = *view.horizontalHeader();
    EXPECT_EQ(header.offset(), 0);
    for (int nColumn = 0; nColumn < header.count(); ++nColumn) {
        EXPECT_EQ(header.sectionViewportPosition(nColumn), view.columnViewportPosition(nColumn))
            << nColumn;
        EXPECT_EQ(header.sectionSize(nColumn), view.columnWidth(nColumn)) << nColumn;
    }
    // The header row is as long as the list's columns, none ending short.
    EXPECT_EQ(header.length(), view.columnViewportPosition(header.count() - 1) +
                                   view.columnWidth(header.count() - 1));
}
} // namespace
