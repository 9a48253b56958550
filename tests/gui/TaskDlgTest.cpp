// The task manager dialog driven by the mouse and the keyboard: its layout,
// the lists and their icons, the clicks, the menu and the choice it returns.

#include "GuiTesting.h"
#include "ProcessTesting.h"
#include "TaskDlgTesting.h"

#include "../core/FakeWineProcess.h"
#include "Fixtures.h"

#include "qt/listctrl/DialogUnits.h"
#include "taskmgr/TaskRows.h"

#include <QHeaderView>
#include <QIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {
// Sends mouse and key events to a real task dialog while a helper process with known id, image
// base and path is running, then checks the lists, the count boxes and the TaskResult. Cases find
// a row by its text, turn it into a point in the view and click there. A menu choice is stored in
// the dialog before the right click that uses it. Sorting and refreshing can move rows, so those
// cases search again. Expected addresses are padded to at least eight upper-case digits after a
// lower-case prefix: 0x40a000 becomes "0x0040A000".
QString Hex(std::uint64_t qwValue) {
    return QStringLiteral("0x%1")
        .arg(qwValue, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

// The empty string holds the place of the entry without text between the refresh and the two
// analyses. Menus of both lists are compared with this one list.
const QStringList kMenuTexts{QStringLiteral("刷新"), QString(), QStringLiteral("分析 物理文件"),
                             QStringLiteral("分析 内存镜像")};

class TaskDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the cases can rely on a
        // ready helper, an exposed window and a valid row.
        ASSERT_TRUE(m_helper.IsReady());
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        // This row number holds only until the process list is sorted or read again.
        m_nHelperRow = HelperRow();
        ASSERT_GE(m_nHelperRow, 0);
    }

    // Searches by process id because several processes may share a name, while a running process
    // has its id to itself. The result is negative if no row matches.
    int HelperRow() {
        return FindModelRow(m_dlg.ProcessModel(), kProcessIdColumn,
                            QString::number(m_helper.Pid()));
    }
    // The module list starts empty, so this finds a row only after a click on the helper's process
    // has filled it.
    int HelloModuleRow() {
        return FindModelRow(m_dlg.ModuleModel(), kModuleNameColumn, QStringLiteral("hello.exe"));
    }
    // Uses the row stored by SetUp, so it must come before any sorting of the process list.
    void ClickHelper() {
        LeftClickList(m_dlg.ProcessView(), PointOnListRow(m_dlg.ProcessView(), m_nHelperRow));
    }

    const CFixtureFacts& m_hello = FixtureFacts("hello.exe");
    std::string m_strHelloPath = RealPath(FixturePath("hello.exe"));
    // Members are built in the order declared: the path is ready for the helper, and the helper is
    // started before the dialog that has to list it. Destruction runs the other way, so the dialog
    // goes first.
    CFakeWineProcess m_helper{m_strHelloPath};
    CTestTaskDlg m_dlg;
    int m_nHelperRow = -1;
};

TEST_F(TaskDlgTest, LayoutIsTemplate105InDialogUnits) {
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("任务管理器"));
    const DialogBaseUnits base = MeasureDialogBaseUnits(m_dlg.font());
    EXPECT_EQ(m_dlg.size(),
              QSize(DialogUnitsToPixelsX(351, base), DialogUnitsToPixelsY(278, base)));
    EXPECT_EQ(m_dlg.ProcessView().geometry(), DialogRectToPixels({7, 7, 337, 123}, base));
    EXPECT_EQ(m_dlg.ModuleView().geometry(), DialogRectToPixels({7, 135, 337, 122}, base));
    EXPECT_EQ(m_dlg.ProcessCountEdit().geometry(), DialogRectToPixels({172, 262, 48, 12}, base));
    EXPECT_EQ(m_dlg.ModuleCountEdit().geometry(), DialogRectToPixels({286, 262, 50, 12}, base));
    EXPECT_TRUE(m_dlg.ProcessCountEdit().isReadOnly());
    EXPECT_TRUE(m_dlg.ModuleCountEdit().isReadOnly());

    const struct {
        const char* m_pszText;
        DialogRect m_rc;
        bool m_bEnabled;
    } labels[] = {{"点击右键进行更多操作", {7, 262, 81, 8}, false},
                  {"进程个数:", {135, 262, 37, 8}, true},
                  {"模块个数:", {245, 262, 37, 8}, true}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.m_pszText);
        QLabel* pFound = nullptr;
        for (QLabel* pLabel : m_dlg.findChildren<QLabel*>())
            if (pLabel->text() == QString::fromUtf8(label.m_pszText))
                pFound = pLabel;
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(pFound->geometry(), DialogRectToPixels(label.m_rc, base));
        EXPECT_EQ(pFound->isEnabled(), label.m_bEnabled);
    }

    // The columns are the core's (TaskManagerTest); here they must reach the views.
    EXPECT_EQ(HeaderTitles(m_dlg.ProcessModel()), ColumnTitles(m_dlg.Task().ProcessList()));
    ExpectColumnsFit(m_dlg.ProcessView(), ColumnWidths(m_dlg.Task().ProcessList()));
    EXPECT_EQ(HeaderTitles(m_dlg.ModuleModel()), ColumnTitles(m_dlg.Task().ModuleList()));
    ExpectColumnsFit(m_dlg.ModuleView(), ColumnWidths(m_dlg.Task().ModuleList()));
    EXPECT_EQ(m_dlg.ProcessView().selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(TaskDlgTest, OpensWithTheProcessesAndNoModules) {
    const CSortListModel& model = m_dlg.ProcessModel();
    EXPECT_EQ(RowTexts(model, m_nHelperRow),
              QStringList({"hello.exe", QString::number(m_helper.Pid()), Hex(m_helper.Base()),
                           Hex(m_hello.m_dwSizeOfImage), QString::fromStdString(m_strHelloPath)}));
    // The test program itself must be listed as well, so the list is not limited to processes like
    // the helper.
    EXPECT_GE(FindModelRow(model, kProcessIdColumn, QString::number(getpid())), 0);
    // The number of processes differs between machines and moments, so the box is compared with
    // the rows the model holds, not with a fixed number.
    EXPECT_EQ(m_dlg.ProcessCountEdit().text(), QString::number(model.rowCount()));
    EXPECT_EQ(m_dlg.ModuleCountEdit().text(), QStringLiteral("0"));
    EXPECT_EQ(m_dlg.ModuleModel().rowCount(), 0);
}

TEST_F(TaskDlgTest, EveryRowHasAnIcon) {
    ClickHelper();
    // The casts give both pointers the common base type, which the braced list needs to deduce its
    // element type.
    for (CSortListModel* pModel : {static_cast<CSortListModel*>(&m_dlg.ProcessModel()),
                                   static_cast<CSortListModel*>(&m_dlg.ModuleModel())}) {
        // With no rows the loop below would pass without checking anything.
        ASSERT_GT(pModel->rowCount(), 0);
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            SCOPED_TRACE(nRow);
            const QVariant decoration = pModel->index(nRow, 0).data(Qt::DecorationRole);
            ASSERT_TRUE(decoration.canConvert<QIcon>());
            EXPECT_FALSE(decoration.value<QIcon>().isNull());
            // Only the first column carries the icon; the second must return no decoration at all.
            EXPECT_FALSE(pModel->index(nRow, 1).data(Qt::DecorationRole).isValid());
        }
    }
    // One icon per row: a count above the rows would mean that leftovers from an earlier fill were
    // kept.
    EXPECT_EQ(m_dlg.ProcessIcons().IconCount(), m_dlg.ProcessModel().rowCount());
    EXPECT_EQ(m_dlg.ModuleIcons().IconCount(), m_dlg.ModuleModel().rowCount());
}

TEST_F(TaskDlgTest, AFileThatCannotBeFoundGetsTheGenericIcon) {
    CDesktopIconList icons;
    // A path without a file still takes an entry of its own, which keeps icon numbers in step with
    // the rows.
    const int nMissing = icons.AddFileIcon("/nonexistent/dir/a.exe");
    const int nEmpty = icons.AddFileIcon("");
    const int nReal = icons.AddFileIcon(m_strHelloPath);
    EXPECT_EQ(icons.IconCount(), 3);
    const QIcon generic = CDesktopIconList::GenericApplicationIcon();
    ASSERT_FALSE(generic.isNull());
    // QIcon has no equality operator, so the icons are compared by the pixels they draw at 16 by
    // 16.
    auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(picture(icons.Icon(nMissing)), picture(generic));
    EXPECT_EQ(picture(icons.Icon(nEmpty)), picture(generic));
    EXPECT_FALSE(icons.Icon(nReal).isNull());
    // The three entries are numbered 0 to 2, so 3 is the first number past the end and yields a
    // null icon.
    EXPECT_TRUE(icons.Icon(3).isNull());
    icons.RemoveAllIcons();
    EXPECT_EQ(icons.IconCount(), 0);
}

TEST_F(TaskDlgTest, ClickingAProcessShowsItsModules) {
    ClickHelper();
    const int nModule = HelloModuleRow();
    ASSERT_GE(nModule, 0);
    EXPECT_EQ(RowTexts(m_dlg.ModuleModel(), nModule),
              QStringList({"hello.exe", Hex(m_helper.Base()), Hex(m_hello.m_dwSizeOfImage),
                           QString::fromStdString(m_strHelloPath)}));
    EXPECT_EQ(m_dlg.ModuleCountEdit().text(), QString::number(m_dlg.ModuleModel().rowCount()));
    EXPECT_EQ(m_dlg.m_nMenus, 0);

    // Keys move through the list without choosing a process.
    m_dlg.ProcessView().setFocus();
    QTest::keyClick(&m_dlg.ProcessView(), Qt::Key_Down);
    EXPECT_EQ(m_dlg.Task().Result().m_dwProcessId, m_helper.Pid());

    // A click on the empty area drops the choice: the modules go, and the process id returns to 0.
    LeftClickList(m_dlg.ProcessView(), PointBelowRows(m_dlg.ProcessView()));
    EXPECT_EQ(m_dlg.ModuleModel().rowCount(), 0);
    EXPECT_EQ(m_dlg.ModuleCountEdit().text(), QStringLiteral("0"));
    EXPECT_EQ(m_dlg.Task().Result().m_dwProcessId, 0u);
}

TEST_F(TaskDlgTest, RightClickingAProcessListsItsModulesBeforeTheMenu) {
    RightClickList(m_dlg.ProcessView(), PointOnListRow(m_dlg.ProcessView(), m_nHelperRow));
    EXPECT_EQ(m_dlg.m_nMenus, 1);
    EXPECT_EQ(m_dlg.m_listMenuTexts, kMenuTexts);
    // No left click came first, so the right click alone must have filled the module list.
    EXPECT_GE(HelloModuleRow(), 0);
    EXPECT_EQ(m_dlg.Task().MenuList(), kProcessMenuList);
    EXPECT_EQ(m_dlg.Task().MenuItem(), m_nHelperRow);
    // Closing the menu leaves the dialog open.
    EXPECT_TRUE(m_dlg.isVisible());
    // Rejected is also a dialog's initial result, so this only rules out acceptance; the
    // visibility check above is what rules out closing.
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
}

TEST_F(TaskDlgTest, AnalyzeMemoryOnAModuleEndsWithItsRow) {
    ClickHelper();
    const int nModule = HelloModuleRow();
    ASSERT_GE(nModule, 0);
    // The choice must be set before the right click, because the menu is opened and answered while
    // that click is handled.
    m_dlg.m_strMenuChoice = QStringLiteral("分析 内存镜像");
    RightClickList(m_dlg.ModuleView(), PointOnListRow(m_dlg.ModuleView(), nModule));
    EXPECT_EQ(m_dlg.m_listMenuTexts, kMenuTexts);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(m_dlg.isVisible());
    const TaskResult& result = m_dlg.Result();
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    EXPECT_EQ(result.m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(result.m_qwImageBase, m_helper.Base());
    EXPECT_EQ(result.m_dwImageSize, m_hello.m_dwSizeOfImage);
    EXPECT_EQ(result.m_strModuleName, "hello.exe");
}

TEST_F(TaskDlgTest, AnalyzeFileOnAProcessEndsWithItsExecutable) {
    ClickHelper();
    ASSERT_GE(HelloModuleRow(), 0);
    // A menu on the module list first; the process list's menu then acts on processes.
    m_dlg.m_strMenuChoice.clear();
    // With an empty choice this click picks nothing; it only makes the module list the last one to
    // have had a menu.
    RightClickList(m_dlg.ModuleView(), PointOnListRow(m_dlg.ModuleView(), 0));
    m_dlg.m_strMenuChoice = QStringLiteral("分析 物理文件");
    RightClickList(m_dlg.ProcessView(), PointOnListRow(m_dlg.ProcessView(), m_nHelperRow));
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.Result().m_nAnalyzeMode, AnalyzeMode::PhysicalFile);
    EXPECT_EQ(m_dlg.Result().m_strModuleName, "hello.exe");
    // The path must be the helper's executable, although the earlier menu belonged to the first
    // module's row.
    EXPECT_EQ(m_dlg.Result().m_strFilePath, m_strHelloPath);
}

TEST_F(TaskDlgTest, SortedListsActOnTheRowClicked) {
    ClickHelper();
    CSortListView& view = m_dlg.ModuleView();
    // A list with too few rows could look the same before and after sorting.
    ASSERT_GT(m_dlg.ModuleModel().rowCount(), 2);
    // Descending by path moves the rows away from where they were added.
    ClickColumnHeading(view, kModulePathColumn);
    // The first click on the heading sorts ascending and the second one reverses it, which the two
    // checks below confirm.
    ClickColumnHeading(view, kModulePathColumn);
    ASSERT_EQ(m_dlg.Task().ModuleList().SortColumn(), kModulePathColumn);
    ASSERT_FALSE(m_dlg.Task().ModuleList().IsSortAscending());
    // Looked up after sorting, so it is the row as displayed. The result must describe the module
    // shown there, not the one added at that position.
    const int nModule = HelloModuleRow();
    ASSERT_GE(nModule, 0);
    m_dlg.m_strMenuChoice = QStringLiteral("分析 内存镜像");
    RightClickList(view, PointOnListRow(view, nModule));
    EXPECT_EQ(m_dlg.Result().m_strModuleName, "hello.exe");
    EXPECT_EQ(m_dlg.Result().m_qwImageBase, m_helper.Base());
    EXPECT_EQ(m_dlg.Result().m_dwImageSize, m_hello.m_dwSizeOfImage);
}

TEST_F(TaskDlgTest, SortedProcessListActsOnTheRowClicked) {
    CSortListView& view = m_dlg.ProcessView();
    // The other processes decide where the helper's row goes: reversed, the
    // middle row of the list stays put. The first sort that moves the row is
    // the one clicked in, so that a click read as the unsorted row fails.
    const auto SortMovesHelper = [&] {
        for (const int nColumn : {kProcessIdColumn, kProcessNameColumn, kProcessPathColumn}) {
            for (const bool bAscending : {true, false}) {
                ClickColumnHeading(view, nColumn);
                EXPECT_EQ(m_dlg.Task().ProcessList().SortColumn(), nColumn);
                EXPECT_EQ(m_dlg.Task().ProcessList().IsSortAscending(), bAscending);
                if (HelperRow() != m_nHelperRow) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(SortMovesHelper());
    const int nHelper = HelperRow();
    ASSERT_GE(nHelper, 0);
    m_dlg.m_strMenuChoice = QStringLiteral("分析 内存镜像");
    RightClickList(view, PointOnListRow(view, nHelper));
    EXPECT_EQ(m_dlg.Result().m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(m_dlg.Result().m_strModuleName, "hello.exe");
    EXPECT_EQ(m_dlg.Result().m_qwImageBase, m_helper.Base());
}

TEST_F(TaskDlgTest, RefreshReloadsTheListOfTheMenu) {
    m_dlg.m_strMenuChoice = QStringLiteral("刷新");
    // From the process list: the processes are read again, the modules the
    // right click listed stay.
    RightClickList(m_dlg.ProcessView(), PointOnListRow(m_dlg.ProcessView(), m_nHelperRow));
    const int nModules = m_dlg.ModuleModel().rowCount();
    ASSERT_GT(nModules, 0);
    // Searched again instead of using the stored row, since reading the processes anew may place
    // the helper elsewhere.
    EXPECT_GE(HelperRow(), 0);
    EXPECT_EQ(m_dlg.ProcessCountEdit().text(), QString::number(m_dlg.ProcessModel().rowCount()));
    EXPECT_EQ(m_dlg.ModuleCountEdit().text(), QString::number(nModules));
    EXPECT_TRUE(m_dlg.isVisible());

    // From the module list: the same process is asked again, and it has gone.
    const int nProcesses = m_dlg.ProcessModel().rowCount();
    // Stopped after the modules were listed, so the old rows are still there to click and only the
    // refresh can find the process gone.
    m_helper.Stop();
    RightClickList(m_dlg.ModuleView(), PointOnListRow(m_dlg.ModuleView(), 0));
    EXPECT_EQ(m_dlg.ModuleModel().rowCount(), 0);
    EXPECT_EQ(m_dlg.ModuleCountEdit().text(), QStringLiteral("0"));
    // The process list keeps its count although the helper has ended: a refresh from the module
    // list does not read the processes again.
    EXPECT_EQ(m_dlg.ProcessModel().rowCount(), nProcesses);
    EXPECT_TRUE(m_dlg.isVisible());
}

TEST_F(TaskDlgTest, RightClickBelowTheProcessesChoosesNothing) {
    ClickHelper();
    ASSERT_GT(m_dlg.ModuleModel().rowCount(), 0);
    m_dlg.m_strMenuChoice = QStringLiteral("分析 内存镜像");
    RightClickList(m_dlg.ProcessView(), PointBelowRows(m_dlg.ProcessView()));
    EXPECT_EQ(m_dlg.m_nMenus, 1);
    EXPECT_EQ(m_dlg.ModuleModel().rowCount(), 0);
    // Acceptance alone does not mean that a process was chosen: the menu works below the rows too,
    // and the dialog then ends accepted with process id 0 and an empty module name.
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg.Result().m_dwProcessId, 0u);
    EXPECT_EQ(m_dlg.Result().m_qwImageBase, 0u);
    EXPECT_EQ(m_dlg.Result().m_dwImageSize, 0u);
    EXPECT_EQ(m_dlg.Result().m_strModuleName, "");
}

TEST_F(TaskDlgTest, EnterEndsWithOkAndTheFirstResult) {
    ClickHelper();
    for (QWidget* pTarget : std::initializer_list<QWidget*>{
             &m_dlg.ModuleView(), &m_dlg.ProcessView(), &m_dlg.ProcessCountEdit(), &m_dlg}) {
        m_dlg.show();
        // Each round has to start from Rejected on a visible dialog, or the acceptance left by the
        // previous target would satisfy the check.
        m_dlg.setResult(QDialog::Rejected);
        pTarget->setFocus();
        QTest::keyClick(pTarget, Qt::Key_Return);
        EXPECT_EQ(m_dlg.result(), QDialog::Accepted) << pTarget->metaObject()->className();
        EXPECT_FALSE(m_dlg.isVisible());
    }
    const TaskResult& result = m_dlg.Result();
    // Without a menu choice the mode is MemoryImage. The left click has supplied only the process
    // id, so base, size and module name are still zero or empty.
    EXPECT_EQ(result.m_nAnalyzeMode, AnalyzeMode::MemoryImage);
    EXPECT_EQ(result.m_dwProcessId, m_helper.Pid());
    EXPECT_EQ(result.m_qwImageBase, 0u);
    EXPECT_EQ(result.m_dwImageSize, 0u);
    EXPECT_EQ(result.m_strModuleName, "");
}

TEST_F(TaskDlgTest, EscapeCancels) {
    m_dlg.ProcessView().setFocus();
    QTest::keyClick(&m_dlg.ProcessView(), Qt::Key_Escape);
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    // The result was Rejected from the start, so it is the hidden window that shows the key was
    // handled.
    EXPECT_FALSE(m_dlg.isVisible());
}
} // namespace

namespace {
// The process list shows native 64-bit processes too, such as this one, with
// addresses of 64 bits: every one must show whole, its column as wide as the
// widest, and so must the modules' of this process.
TEST_F(TaskDlgTest, AddressesOfNative64BitProcessesShowWhole) {
    const int nOwnRow = FindModelRow(m_dlg.ProcessModel(), kProcessIdColumn,
                                     QString::number(static_cast<unsigned>(getpid())));
    ASSERT_GE(nOwnRow, 0);
    const QString strBase = m_dlg.ProcessModel().index(nOwnRow, 2).data().toString();
    if (sizeof(void*) == 8) {
        EXPECT_GT(strBase.size(), 10) << strBase.toStdString(); // more than 32 bits
    }
    EXPECT_EQ(CutCells(m_dlg.ProcessView(), "processes"), std::vector<std::string>{});
    LeftClickList(m_dlg.ProcessView(), PointOnListRow(m_dlg.ProcessView(), nOwnRow));
    ASSERT_GT(m_dlg.ModuleModel().rowCount(), 0);
    EXPECT_EQ(CutCells(m_dlg.ModuleView(), "modules"), std::vector<std::string>{});
}
} // namespace
