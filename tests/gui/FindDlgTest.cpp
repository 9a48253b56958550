// The find dialog driven through its own controls: what a search selects and
// where the next one starts, whole word and match case, the not-found box,
// one dialog at a time, and its text and options kept across closing it.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "listctrl/ListFindState.h"
#include "qt/listctrl/FindDlg.h"
#include "qt/listctrl/ListCommandView.h"
#include "qt/listctrl/SortListModel.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const QString kNotFoundEntry = QStringLiteral("查找内容 \"entry\" \r\n没有找到!!!!");

struct CSearch {
    const char* m_pszText;
    bool m_bDown = true;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
};

// Key presses with their text, Chinese too (keyClicks knows only ASCII).
void TypeText(QWidget& widget, const QString& strText) {
    for (QChar ch : strText)
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Sets the dialog's controls as the user would and presses Find Next.
void SearchWith(CFindDlg& dlg, const CSearch& search) {
    dlg.FindEdit().selectAll();
    QTest::keyClick(&dlg.FindEdit(), Qt::Key_Delete);
    TypeText(dlg.FindEdit(), QString::fromUtf8(search.m_pszText));
    if (dlg.MatchCaseCheck().isChecked() != search.m_bMatchCase)
        QTest::mouseClick(&dlg.MatchCaseCheck(), Qt::LeftButton);
    if (dlg.WholeWordCheck().isChecked() != search.m_bWholeWord)
        QTest::mouseClick(&dlg.WholeWordCheck(), Qt::LeftButton);
    QTest::mouseClick(search.m_bDown ? &dlg.DownRadio() : &dlg.UpRadio(), Qt::LeftButton);
    QTest::mouseClick(&dlg.FindNextButton(), Qt::LeftButton);
}

void PressFindNext(CFindDlg& dlg) {
    QTest::mouseClick(&dlg.FindNextButton(), Qt::LeftButton);
}

// A list of its own, with the cells the find rules are about.
class FindDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.SetColumnSpec("地址, 80; 字段, 160; 备注, 120;");
        m_list.AddRow({"0x00", "DWORD  AddressOfEntryPoint", "程序入口点"}); // 0
        m_list.AddRow({"0x04", "entry point", "-"});                         // 1
        m_list.AddRow({"0x08", "ab abc", "x"});                              // 2
        m_list.AddRow({"0x0C", "abcd abc", "y"});                            // 3
        m_list.AddRow({"0x10", "Entry", "entry"});                           // 4: twice
        m_list.AddRow({"0x14", "none", "入口entry"});                        // 5
        m_view.SetListModel(&m_model);
        m_view.SetFindState(&m_state);
        QObject::connect(&m_view, &CListCommandView::MessageBoxRequested,
                         [this](const QString& strText) { m_listMessages.append(strText); });
        m_view.resize(500, 300);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    void TearDown() override {
        if (m_view.FindDlg() != nullptr)
            m_view.FindDlg()->close();
    }

    CFindDlg* OpenFind() {
        QTest::keyClick(&m_view, Qt::Key_F, Qt::ControlModifier);
        EXPECT_NE(m_view.FindDlg(), nullptr);
        if (m_view.FindDlg() != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.FindDlg()));
        }
        return m_view.FindDlg();
    }
    // The one selected row, -1 for none, -2 for several.
    int SelectedRow() {
        const QModelIndexList listRows = m_view.selectionModel()->selectedRows();
        if (listRows.isEmpty())
            return -1;
        return listRows.size() == 1 ? listRows[0].row() : -2;
    }

    CSortListCtrl m_list;
    CSortListModel m_model{m_list};
    CListFindState m_state;
    CListCommandView m_view;
    QStringList m_listMessages;
};

TEST_F(FindDlgTest, EntryIsFoundInsideAWordOnlyWithoutWholeWord) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    SearchWith(*pDlg, {"entry"});
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(m_state.m_nCurSubItem, 1);
    EXPECT_EQ(m_state.m_nCurItem, 1);

    // "Entry" follows an 'f': not a word of its own. The cell "entry point" is.
    m_state.m_nCurItem = 0;
    SearchWith(*pDlg, {"entry", true, false, true});
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(m_state.m_nCurSubItem, 1);
    EXPECT_TRUE(m_listMessages.isEmpty());
}

TEST_F(FindDlgTest, WholeWordJudgesOnlyTheFirstOccurrence) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    SearchWith(*pDlg, {"abc", true, false, true});
    EXPECT_EQ(SelectedRow(), 2); // "ab abc"
    // "abcd abc" has a whole "abc" too, but its first one is inside "abcd".
    PressFindNext(*pDlg);
    EXPECT_EQ(m_listMessages, QStringList{QStringLiteral("查找内容 \"abc\" \r\n没有找到!!!!")});
    EXPECT_EQ(SelectedRow(), 2);
}

TEST_F(FindDlgTest, EachRowMatchesOncePerDirectionWithoutWrapping) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    const struct {
        int m_nRow;
        int m_nColumn;
    } down[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}};
    SearchWith(*pDlg, {"entry"});
    for (std::size_t i = 0; i < std::size(down); ++i) {
        if (i > 0)
            PressFindNext(*pDlg);
        EXPECT_EQ(SelectedRow(), down[i].m_nRow) << i;
        EXPECT_EQ(m_state.m_nCurSubItem, down[i].m_nColumn) << i;
        EXPECT_EQ(m_state.m_nCurItem, down[i].m_nRow + 1) << i;
    }
    // Past the last match: the box, and the same box again, the row unmoved.
    PressFindNext(*pDlg);
    PressFindNext(*pDlg);
    EXPECT_EQ(m_listMessages, (QStringList{kNotFoundEntry, kNotFoundEntry}));
    EXPECT_EQ(m_state.m_nCurItem, 6);
    EXPECT_EQ(SelectedRow(), 5);

    // Upwards each row is read from its last column: row 4 gives its note.
    const struct {
        int m_nRow;
        int m_nColumn;
    } up[] = {{5, 2}, {4, 2}, {1, 1}, {0, 1}};
    QTest::mouseClick(&pDlg->UpRadio(), Qt::LeftButton);
    for (const auto& match : up) {
        PressFindNext(*pDlg);
        EXPECT_EQ(SelectedRow(), match.m_nRow);
        EXPECT_EQ(m_state.m_nCurSubItem, match.m_nColumn) << match.m_nRow;
        EXPECT_EQ(m_state.m_nCurItem, match.m_nRow - 1);
    }
    PressFindNext(*pDlg);
    EXPECT_EQ(m_listMessages.size(), 3);
    EXPECT_EQ(m_state.m_nCurItem, -1);
}

TEST_F(FindDlgTest, MatchCaseFoldsOnlyWhenOff) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    std::vector<int> vecRows;
    SearchWith(*pDlg, {"entry", true, true, false});
    while (m_listMessages.isEmpty() && vecRows.size() < 10) {
        vecRows.push_back(SelectedRow());
        PressFindNext(*pDlg);
    }
    // Rows 0 and 4 column 1 hold "Entry" only; row 4's note is lower case.
    EXPECT_EQ(vecRows, (std::vector<int>{1, 4, 5}));
    EXPECT_FALSE(m_state.m_bWholeWord);
    EXPECT_TRUE(m_state.m_bMatchCase);
}

TEST_F(FindDlgTest, SearchSelectsTheRowWithoutMovingTheFocus) {
    m_view.selectionModel()->setCurrentIndex(
        m_model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(m_state.m_nCurItem, 1);
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    SearchWith(*pDlg, {"abc"});
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(m_view.currentIndex().row(), 1);
    EXPECT_EQ(m_state.m_nCurItem, 3);
}

TEST_F(FindDlgTest, OnlyOneDialogAndCtrlFWhileOpenChangesNothing) {
    m_state.m_strFindText = "abc";
    m_state.m_bSearchDown = false;
    m_state.m_bMatchCase = true;
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_FALSE(pDlg->isModal());
    EXPECT_EQ(pDlg->FindEdit().text(), QStringLiteral("abc"));
    EXPECT_TRUE(pDlg->UpRadio().isChecked());
    EXPECT_TRUE(pDlg->MatchCaseCheck().isChecked());
    EXPECT_FALSE(pDlg->WholeWordCheck().isChecked());

    // The text opens selected, so typing replaces it.
    QTest::keyClicks(&pDlg->FindEdit(), QStringLiteral("de"));
    ASSERT_EQ(pDlg->FindEdit().text(), QStringLiteral("de"));
    QTest::keyClick(&m_view, Qt::Key_F, Qt::ControlModifier);
    m_view.OnFind();
    EXPECT_EQ(m_view.FindDlg(), pDlg);
    EXPECT_EQ(pDlg->FindEdit().text(), QStringLiteral("de"));
    EXPECT_EQ(m_view.findChildren<CFindDlg*>().size(), 1);
    // The list still takes its keys while the dialog is open.
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_view.selectionModel()->selectedRows().size(), m_model.rowCount());
}

TEST_F(FindDlgTest, TextAndOptionsOfTheLastSearchSurviveEveryWayOfClosing) {
    const struct {
        const char* m_pszHow;
        void (*m_pfnClose)(CFindDlg&);
    } ways[] = {
        {"Cancel", [](CFindDlg& dlg) { QTest::mouseClick(&dlg.CancelButton(), Qt::LeftButton); }},
        {"Escape", [](CFindDlg& dlg) { QTest::keyClick(&dlg.FindEdit(), Qt::Key_Escape); }},
        {"close box", [](CFindDlg& dlg) { dlg.close(); }},
    };
    const CSearch searches[] = {
        {"abc", false, true, true}, {"入口", true, false, true}, {"Entry", false, false, false}};
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        CFindDlg* pDlg = OpenFind();
        ASSERT_NE(pDlg, nullptr) << ways[i].m_pszHow;
        const CSearch& search = searches[i];
        SearchWith(*pDlg, search);
        // Changes after the search are not kept: only a search hands them over.
        QTest::keyClicks(&pDlg->FindEdit(), QStringLiteral("zz"));
        ways[i].m_pfnClose(*pDlg);
        EXPECT_EQ(m_view.FindDlg(), nullptr) << ways[i].m_pszHow;

        pDlg = OpenFind();
        ASSERT_NE(pDlg, nullptr) << ways[i].m_pszHow;
        const FindRequest request = pDlg->CurrentRequest();
        EXPECT_EQ(request.m_strFindText, QString::fromUtf8(search.m_pszText)) << ways[i].m_pszHow;
        EXPECT_EQ(request.m_bSearchDown, search.m_bDown) << ways[i].m_pszHow;
        EXPECT_EQ(request.m_bMatchCase, search.m_bMatchCase) << ways[i].m_pszHow;
        EXPECT_EQ(request.m_bWholeWord, search.m_bWholeWord) << ways[i].m_pszHow;
        pDlg->close();
    }
}

TEST_F(FindDlgTest, FindNextNeedsAText) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_FALSE(pDlg->FindNextButton().isEnabled());
    PressFindNext(*pDlg);
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_TRUE(m_listMessages.isEmpty());
    QTest::keyClicks(&pDlg->FindEdit(), QStringLiteral("x"));
    EXPECT_TRUE(pDlg->FindNextButton().isEnabled());
}

TEST_F(FindDlgTest, ARefilledListIsSearchedFromTheSameRowNumber) {
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    SearchWith(*pDlg, {"point"});
    ASSERT_EQ(SelectedRow(), 0);
    {
        CSortListBulkChange bulk(m_model);
        m_list.ResetList();
        m_list.SetColumnSpec("n, 50;");
        for (int i = 0; i < 4; ++i)
            m_list.AddRow({"point"});
    }
    // The dialog stays open; the next match is row 1 of the new rows.
    ASSERT_EQ(m_view.FindDlg(), pDlg);
    PressFindNext(*pDlg);
    EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(FindDlgTest, AFarMatchIsScrolledIntoViewVerticallyOnly) {
    {
        CSortListBulkChange bulk(m_model);
        m_list.ResetList();
        m_list.SetColumnSpec("地址, 300; 字段, 300; 备注, 300;");
        for (int i = 0; i < 500; ++i)
            m_list.AddRow({std::to_string(i), i == 400 ? "target" : "row", "-"});
    }
    // The scroll bars take the new columns once the view has laid them out.
    QCoreApplication::processEvents();
    m_view.horizontalScrollBar()->setValue(120);
    ASSERT_EQ(m_view.horizontalScrollBar()->value(), 120);
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    SearchWith(*pDlg, {"target"});
    ASSERT_EQ(SelectedRow(), 400);
    const int nTop = m_view.rowViewportPosition(400);
    EXPECT_GE(nTop + m_view.rowHeight(400), 0);
    EXPECT_LT(nTop, m_view.viewport()->height());
    EXPECT_EQ(m_view.horizontalScrollBar()->value(), 120);
}

TEST(FindDlgLifetimeTest, TheDialogGoesWithItsList) {
    CSortListCtrl list;
    CSortListModel model(list);
    CListFindState state;
    auto* pView = new CListCommandView;
    pView->SetListModel(&model);
    pView->SetFindState(&state);
    pView->OnFind();
    QPointer<CFindDlg> pDlg = pView->FindDlg();
    ASSERT_FALSE(pDlg.isNull());
    delete pView;
    EXPECT_TRUE(pDlg.isNull());
}

// The field list of the main window: real rows, Enter in the find text, and
// the not-found box through the window's message box.
TEST(FindDlgWindowTest, OptionalHeaderEntryAndTheNotFoundBox) {
    CTestLumvexDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
    dlg.OnTreeClick(FindTreeNode(dlg.Tree(), {"头部", "NT 头", "可选文件头"}));
    CListCommandView& view = dlg.FieldListView();
    ASSERT_GT(dlg.FieldListModel().rowCount(), 10);

    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
    CFindDlg* pDlg = view.FindDlg();
    ASSERT_NE(pDlg, nullptr);
    QTest::keyClicks(&pDlg->FindEdit(), QStringLiteral("entry"));
    // Enter searches: the main window's own Enter rule does not reach the dialog.
    QTest::keyClick(&pDlg->FindEdit(), Qt::Key_Return);
    const QModelIndexList listRows = view.selectionModel()->selectedRows();
    ASSERT_EQ(listRows.size(), 1);
    EXPECT_EQ(dlg.FieldListModel().index(listRows[0].row(), 2).data().toString(),
              QStringLiteral("DWORD  AddressOfEntryPoint"));
    EXPECT_EQ(dlg.FieldList().m_findState.m_nCurItem, listRows[0].row() + 1);
    EXPECT_TRUE(dlg.m_vecMessages.empty());

    dlg.FieldList().m_findState.m_nCurItem = 0;
    QTest::mouseClick(&pDlg->WholeWordCheck(), Qt::LeftButton);
    PressFindNext(*pDlg);
    PressFindNext(*pDlg);
    ASSERT_EQ(dlg.m_vecMessages.size(), 2u);
    for (const CTestLumvexDlg::CMessage& message : dlg.m_vecMessages) {
        EXPECT_EQ(message.m_strText, kNotFoundEntry);
        EXPECT_EQ(message.m_strCaption, QStringLiteral("Lumvex"));
    }
    EXPECT_EQ(dlg.FieldList().m_findState.m_nCurItem, 0);
    pDlg->close();
    EXPECT_EQ(view.FindDlg(), nullptr);
}

// The main window runs modally; the find dialog it owns must still take the
// mouse. Events go through the window system here, where blocking is decided.
TEST(FindDlgWindowTest, WorksBesideTheModalMainWindow) {
    CTestLumvexDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
    dlg.OnTreeClick(FindTreeNode(dlg.Tree(), {"头部", "NT 头", "文件头"}));
    dlg.FieldList().m_findState.m_strFindText = "Machine";
    dlg.FieldListView().OnFind();
    CFindDlg* pDlg = dlg.FieldListView().FindDlg();
    ASSERT_NE(pDlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg));
    const QPoint pt = pDlg->FindNextButton().mapTo(pDlg, pDlg->FindNextButton().rect().center());
    QTest::mouseClick(pDlg->windowHandle(), Qt::LeftButton, Qt::NoModifier, pt);
    const QModelIndexList listRows = dlg.FieldListView().selectionModel()->selectedRows();
    ASSERT_EQ(listRows.size(), 1);
    EXPECT_EQ(listRows[0].row(), 0);
}
// The list's rows on the screen, and one row of them.
QRect ListOnScreen(CListCommandView& view) {
    return QRect(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
}

QRect RowOnScreen(CListCommandView& view, int nRow) {
    return QRect(view.viewport()->mapToGlobal(QPoint(0, view.rowViewportPosition(nRow))),
                 QSize(view.viewport()->width(), view.rowHeight(nRow)));
}

TEST_F(FindDlgTest, WithRoomOnTheScreenTheDialogCoversNoRowAndStaysPut) {
    m_view.move(20, 20);
    QCoreApplication::processEvents();
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    const QRect rcDlg = pDlg->frameGeometry();
    EXPECT_FALSE(rcDlg.intersects(ListOnScreen(m_view)));
    EXPECT_TRUE(m_view.screen()->availableGeometry().contains(rcDlg));
    SearchWith(*pDlg, {"entry"});
    PressFindNext(*pDlg);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(pDlg->frameGeometry(), rcDlg);
}

// A list that fills the screen: the dialog goes over its top, and when the row
// found lies there, over its bottom.
TEST_F(FindDlgTest, WithoutRoomTheDialogMakesWayForTheRowFound) {
    const QRect rcScreen = m_view.screen()->availableGeometry();
    m_view.setGeometry(rcScreen);
    QCoreApplication::processEvents();
    CFindDlg* pDlg = OpenFind();
    ASSERT_NE(pDlg, nullptr);
    const QRect rcOpened = pDlg->frameGeometry();
    EXPECT_TRUE(rcOpened.intersects(ListOnScreen(m_view)));
    EXPECT_LE(rcOpened.top(), ListOnScreen(m_view).top() + 1);

    SearchWith(*pDlg, {"entry"});
    ASSERT_EQ(SelectedRow(), 0);
    EXPECT_FALSE(pDlg->frameGeometry().intersects(RowOnScreen(m_view, 0)));
    EXPECT_GT(pDlg->frameGeometry().top(), rcOpened.top());
    EXPECT_TRUE(rcScreen.contains(pDlg->frameGeometry()));
}

// In the main window: wherever the screen lets the dialog go, the row found
// is not under it.
TEST(FindDlgWindowTest, AFoundRowIsNeverLeftUnderTheDialog) {
    CTestLumvexDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
    dlg.OnTreeClick(FindTreeNode(dlg.Tree(), {"头部", "NT 头", "可选文件头"}));
    CListCommandView& view = dlg.FieldListView();
    dlg.FieldList().m_findState.m_strFindText = "Magic";
    view.OnFind();
    CFindDlg* pDlg = view.FindDlg();
    ASSERT_NE(pDlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg));
    const QRect rcOpened = pDlg->frameGeometry();

    PressFindNext(*pDlg);
    const QModelIndexList listRows = view.selectionModel()->selectedRows();
    ASSERT_EQ(listRows.size(), 1);
    EXPECT_EQ(listRows[0].row(), 0);
    EXPECT_FALSE(pDlg->frameGeometry().intersects(RowOnScreen(view, 0)));
    // Placed off the list it stays; over the list it makes way for the row.
    if (rcOpened.intersects(ListOnScreen(view))) {
        EXPECT_NE(pDlg->frameGeometry(), rcOpened);
    } else {
        EXPECT_EQ(pDlg->frameGeometry(), rcOpened);
    }
    pDlg->close();
}
} // namespace
