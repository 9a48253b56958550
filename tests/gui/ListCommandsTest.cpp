// The field list's commands in the main window: menu 135 on a right click,
// Ctrl+A and Ctrl+C, copy of one cell, and the row the focus is on. The copied
// texts are read back from the desktop's clipboard.

#include "GuiTesting.h"

#include "Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
const QString kSelectAllText = QStringLiteral("选中所有行          Ctrl + A");
const QString kCopyRowsText = QStringLiteral("复制选中行数据      Ctrl + C");
const QString kCopyCellText = QStringLiteral("复制当前单元格数据");
const QString kFindText = QStringLiteral("查找                Ctrl + F");

// The file header view: seven rows of five columns.
constexpr int kRows = 7;
constexpr int kColumns = 5;

QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString& strText) {
    QGuiApplication::clipboard()->setText(strText);
}

// Starts each test with the dialog shown, hello.exe loaded and its file header in the field list.
// The order matters: the tree has no nodes to find before the load, and the list is filled by the
// click on the node. The helpers then act through real mouse and key events on the view, and the
// results are read from the model, the find state and the clipboard.
class ListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
        m_dlg.OnTreeClick(FindTreeNode(m_dlg.Tree(), {"头部", "NT 头", "文件头"}));
        // The tests take row and column numbers from these constants, so a different fixture stops
        // here and not in a confusing later failure.
        ASSERT_EQ(Model().rowCount(), kRows);
        ASSERT_EQ(Model().columnCount(), kColumns);
    }
    // A test may end with the menu still open, as the first one does, so it is closed before the
    // dialog is destroyed.
    void TearDown() override { View().ListMenu().hide(); }

    CListCommandView& View() { return m_dlg.FieldListView(); }
    CSortListModel& Model() { return m_dlg.FieldListModel(); }
    CListFindState& State() { return m_dlg.FieldList().m_findState; }

    QPoint CellPoint(int nRow, int nColumn) {
        return View().visualRect(Model().index(nRow, nColumn)).center();
    }
    QPoint BelowTheRows() {
        // The point is 20 pixels under the last row but still within column 0, so just the row is
        // missed. The viewport must be tall enough to leave that room.
        const QRect rcLast = View().visualRect(Model().index(kRows - 1, 0));
        return QPoint(rcLast.center().x(), rcLast.bottom() + 20);
    }
    void ClickRow(int nRow, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, modifiers, CellPoint(nRow, 1));
    }
    // A right click as the mouse gives it: press and release, then the
    // context-menu request the window system sends for it.
    void RightClick(const QPoint& pt) {
        // Mouse events of a scrolling view arrive at its viewport, and cell points are in its
        // coordinates. sendEvent returns after the event is handled, so callers can check the menu
        // at once.
        QWidget* pViewport = View().viewport();
        QTest::mouseClick(pViewport, Qt::RightButton, Qt::NoModifier, pt);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pt, pViewport->mapToGlobal(pt));
        QApplication::sendEvent(pViewport, &event);
    }
    QStringList MenuTexts() {
        QStringList listTexts;
        for (QAction* pAction : View().ListMenu().actions())
            listTexts.append(pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        return listTexts;
    }
    // Clicks the item of the open menu as the user would.
    void Choose(const QString& strItem) {
        // The menu stays open after RightClick has returned, so the test itself can click in it.
        // An item that is not found fails the test, so a renamed command cannot pass unnoticed.
        QMenu& menu = View().ListMenu();
        ASSERT_TRUE(menu.isVisible());
        for (QAction* pAction : menu.actions()) {
            if (pAction->text() == strItem) {
                QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                                  menu.actionGeometry(pAction).center());
                EXPECT_FALSE(menu.isVisible());
                return;
            }
        }
        FAIL() << "no menu item " << strItem.toStdString();
    }
    void CtrlKey(Qt::Key eKey, Qt::KeyboardModifiers extra = Qt::NoModifier) {
        QTest::keyClick(&View(), eKey, Qt::ControlModifier | extra);
    }
    // The copy text of one row, built from the cells the list shows.
    QString Line(int nRow) {
        QString strLine;
        // A tab follows each cell, the last one too, and CR LF ends the row. A five-column row
        // thus holds five tabs, not four.
        for (int nColumn = 0; nColumn < kColumns; ++nColumn)
            strLine += Model().index(nRow, nColumn).data().toString() + '\t';
        return strLine + "\r\n";
    }
    std::vector<int> SelectedRows() {
        std::vector<int> vecRows;
        for (const QModelIndex& index : View().selectionModel()->selectedRows())
            vecRows.push_back(index.row());
        // The selection model promises no row order, so sorting lets tests compare with a fixed
        // list whatever the order of the clicks.
        std::sort(vecRows.begin(), vecRows.end());
        return vecRows;
    }

    CTestLumvexDlg m_dlg;
};

TEST_F(ListCommandsTest, RightClickShowsMenu135AtTheCursor) {
    const QPoint pt = CellPoint(1, 2);
    RightClick(pt);
    ASSERT_TRUE(View().ListMenu().isVisible());
    EXPECT_EQ(MenuTexts(), (QStringList{kSelectAllText, kCopyRowsText, kCopyCellText,
                                        QStringLiteral("-"), kFindText}));
    // The menu's corner must be at the click point itself, so the viewport point is compared in
    // global coordinates.
    EXPECT_EQ(View().ListMenu().pos(), View().viewport()->mapToGlobal(pt));
    EXPECT_EQ(State().m_nCurItem, 1);
    EXPECT_EQ(State().m_nCurSubItem, 2);
}

TEST_F(ListCommandsTest, NoMenuWhileTheListHasNoCurrentRow) {
    // A fresh list has no current row; a right click below its rows sets none.
    ASSERT_FALSE(View().currentIndex().isValid());
    // Row 3 is a marker that the click did not set. Finding it unchanged shows that the refused
    // menu leaves the find state alone.
    State().m_nCurItem = 3;
    RightClick(BelowTheRows());
    EXPECT_FALSE(View().ListMenu().isVisible());
    EXPECT_EQ(State().m_nCurItem, 3);
}

TEST_F(ListCommandsTest, CopyCellCopiesTheCellUnderTheRightClick) {
    const struct {
        // The cells take in both ends of the table, {0, 0} and {6, 4}, and two places between, so
        // a swapped row and column would show.
        int m_nRow;
        int m_nColumn;
    } cells[] = {{2, 3}, {0, 0}, {kRows - 1, kColumns - 1}, {4, 2}};
    for (const auto& cell : cells) {
        // The marker text is replaced by a copy that works. Without it, a command that did nothing
        // could pass on text left from the round before.
        SetClipboard(QStringLiteral("stale"));
        RightClick(CellPoint(cell.m_nRow, cell.m_nColumn));
        Choose(kCopyCellText);
        EXPECT_EQ(Clipboard(), Model().index(cell.m_nRow, cell.m_nColumn).data().toString())
            << cell.m_nRow << "," << cell.m_nColumn;
    }
    // Below the rows there is no cell: the clipboard gets the empty text.
    SetClipboard(QStringLiteral("stale"));
    // The clicks above have given the list a current row, so this time the menu does open below
    // the rows. The state then holds -1 for no row.
    RightClick(BelowTheRows());
    EXPECT_EQ(State().m_nCurItem, -1);
    Choose(kCopyCellText);
    EXPECT_EQ(Clipboard(), QString());
}

TEST_F(ListCommandsTest, CopyRowsPutsTheSelectedRowsInRowOrder) {
    // Row 5 first, then row 2 added: the text still starts with row 2.
    ClickRow(5);
    ClickRow(2, Qt::ControlModifier);
    ASSERT_EQ(SelectedRows(), (std::vector<int>{2, 5}));
    const QString strExpected = Line(2) + Line(5);
    // Two rows of five cells give ten tabs. A larger count would mean that a cell's own text
    // contains a tab, and the expected text would be ambiguous.
    ASSERT_EQ(strExpected.count('\t'), 2 * kColumns);

    SetClipboard(QStringLiteral("stale"));
    CtrlKey(Qt::Key_C);
    EXPECT_EQ(Clipboard(), strExpected);

    SetClipboard(QStringLiteral("stale"));
    // The right click falls on a row that is already selected and must keep row 2 selected as
    // well, or the copy would lose a line.
    RightClick(CellPoint(5, 0));
    Choose(kCopyRowsText);
    EXPECT_EQ(Clipboard(), strExpected);
}

TEST_F(ListCommandsTest, CopyRowsWithoutSelectionLeavesTheEmptyText) {
    ClickRow(3);
    // Clearing the selection leaves row 3 current, so the test shows that the copy goes by
    // selected rows and not by the current one.
    View().selectionModel()->clearSelection();
    for (Qt::KeyboardModifiers extra : {Qt::NoModifier, Qt::ShiftModifier}) {
        SetClipboard(QStringLiteral("stale"));
        CtrlKey(Qt::Key_C, extra);
        EXPECT_EQ(Clipboard(), QString());
    }
}

TEST_F(ListCommandsTest, CopyRowsFollowsTheSortedOrder) {
    constexpr int kValueColumn = 3;
    std::vector<QString> vecLines;
    std::vector<QString> vecValues;
    // Lines and values are saved before the header is clicked, because afterwards the same row
    // numbers show other rows.
    for (int nRow = 0; nRow < kRows; ++nRow) {
        vecLines.push_back(Line(nRow));
        vecValues.push_back(Model().index(nRow, kValueColumn).data().toString());
    }
    // Hexadecimal values sort as text; equal ones keep their order.
    std::vector<int> vecOrder(kRows);
    for (int i = 0; i < kRows; ++i)
        vecOrder[static_cast<std::size_t>(i)] = i;
    // Text order is not number order: "10" comes before "9" because '1' is less than '9'. The
    // stable sort keeps equal values in their first order, as the list is expected to.
    std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](int a, int b) {
        return vecValues[static_cast<std::size_t>(a)].toStdString() <
               vecValues[static_cast<std::size_t>(b)].toStdString();
    });
    QString strExpected;
    for (int nRow : vecOrder)
        strExpected += vecLines[static_cast<std::size_t>(nRow)];

    QHeaderView& header = *View().horizontalHeader();
    // Ten pixels into the section is clear of its border, where a press would begin a resize and
    // not a sort.
    QTest::mouseClick(
        header.viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header.sectionViewportPosition(kValueColumn) + 10, header.height() / 2));
    // The click on a row brings the focus back to the list after the header, and Ctrl+A then
    // widens the selection from that one row.
    ClickRow(0);
    CtrlKey(Qt::Key_A);
    CtrlKey(Qt::Key_C);
    EXPECT_EQ(Clipboard(), strExpected);
}

TEST_F(ListCommandsTest, SelectAllKeepsTheCurrentRow) {
    const struct {
        const char* m_pszHow;
        Qt::KeyboardModifiers m_extra;
        bool m_bMenu;
    } ways[] = {{"Ctrl+A", Qt::NoModifier, false},
                {"Ctrl+Shift+A", Qt::ShiftModifier, false},
                {"menu", Qt::NoModifier, true}};
    for (const auto& way : ways) {
        // Each round goes back to a single selected row, so the selection left by the previous way
        // cannot make the next one pass.
        ClickRow(3);
        ASSERT_EQ(SelectedRows(), std::vector<int>{3});
        if (way.m_bMenu) {
            RightClick(CellPoint(3, 1));
            Choose(kSelectAllText);
        } else {
            CtrlKey(Qt::Key_A, way.m_extra);
        }
        EXPECT_EQ(SelectedRows().size(), static_cast<std::size_t>(kRows)) << way.m_pszHow;
        EXPECT_EQ(View().currentIndex().row(), 3) << way.m_pszHow;
    }
}

TEST_F(ListCommandsTest, MovementKeysKeepTheirEffectAndTheFocusedRowIsFollowed) {
    // With room for about four rows, a page is three rows long: PageDown from row 0 ends on row 3,
    // and PageUp returns to row 0.
    View().resize(View().width(), View().horizontalHeader()->height() + 4 * View().rowHeight(0));
    // The steps build on one another and cannot be reordered alone. From row 3 they go to 4, 3, 6,
    // 0, 3 and 0.
    const struct {
        Qt::Key m_eKey;
        int m_nRow;
    } keys[] = {{Qt::Key_Down, 4}, {Qt::Key_Up, 3},       {Qt::Key_End, kRows - 1},
                {Qt::Key_Home, 0}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 0}};
    ClickRow(3);
    EXPECT_EQ(State().m_nCurItem, 3);
    for (const auto& key : keys) {
        QTest::keyClick(&View(), key.m_eKey);
        EXPECT_EQ(View().currentIndex().row(), key.m_nRow) << key.m_eKey;
        EXPECT_EQ(SelectedRows(), std::vector<int>{key.m_nRow}) << key.m_eKey;
        EXPECT_EQ(State().m_nCurItem, key.m_nRow) << key.m_eKey;
    }
    // Another cell of the same row is not a new focused row.
    State().m_nCurItem = 42;
    QTest::keyClick(&View(), Qt::Key_Right);
    // The list has seven rows, so 42 can come from nowhere but the line above. It would be
    // overwritten if moving between columns counted as a new row.
    EXPECT_EQ(State().m_nCurItem, 42);
}
// The task manager's lists are plain sortable lists: no menu 135, and Ctrl+C
// copies nothing (the table view's own copy of the current cell is off).
TEST(PlainListViewTest, HasNoListCommands) {
    // The model refers to the list and the view to the model, so they are declared in this order
    // and destroyed in reverse.
    CSortListCtrl list;
    CSortListModel model(list);
    CSortListView view;
    view.SetListModel(&model);
    // The spec is a row of title and width pairs, here widths 120 and 80, each pair closed by a
    // semicolon.
    list.SetColumnSpec("模块名, 120; 镜像基址, 80;");
    list.AddRow({"a.dll", "0x10000000"});
    list.AddRow({"b.dll", "0x20000000"});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Row 1 is made both current and selected, so Ctrl+C has something it could copy. The marker
    // text then proves that the key did nothing.
    view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    SetClipboard(QStringLiteral("stale"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("stale"));
    EXPECT_TRUE(view.findChildren<QMenu*>().isEmpty());
}
} // namespace
