// The list and tree models under Qt's own model checker, and the list view
// with many rows.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "image/PeImage.h"
#include "qt/listctrl/SortListModel.h"
#include "qt/listctrl/SortListView.h"
#include "qt/main/PeTreeCtrl.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Collects the checker's complaints, which it reports as warnings.
class CModelComplaints {
public:
    // Replaces the message handler of the whole process and keeps the earlier one for the
    // destructor. Tests create this object before the checker, so it is destroyed after it and
    // hears the checker to the end.
    CModelComplaints() {
        s_pCurrent = this;
        m_previous = qInstallMessageHandler(&CModelComplaints::Handle);
    }
    // The old handler goes back first, so Handle is no longer installed when the pointer is
    // cleared.
    ~CModelComplaints() {
        qInstallMessageHandler(m_previous);
        s_pCurrent = nullptr;
    }
    const QStringList& Messages() const { return m_listMessages; }

private:
    // Static because Qt takes a plain function pointer; the object is reached through s_pCurrent.
    // Messages of other categories or levels are dropped while the object lives.
    static void Handle(QtMsgType eType, const QMessageLogContext& context, const QString& strMsg) {
        if (s_pCurrent != nullptr && (eType == QtWarningMsg || eType == QtCriticalMsg) &&
            QByteArray(context.category) == "qt.modeltest")
            s_pCurrent->m_listMessages.append(strMsg);
    }

    // One pointer serves the whole process, so only one collector may exist at a time.
    static inline CModelComplaints* s_pCurrent = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_listMessages;
};

using Tester = QAbstractItemModelTester;

TEST(SortListModelTest, PassesTheModelCheckerThroughEveryKindOfChange) {
    CModelComplaints complaints;
    CSortListCtrl list;
    CSortListModel model(list);
    // In Warning mode a broken rule is logged and the test runs on, so the check at the end can
    // print every complaint together.
    Tester tester(&model, Tester::FailureReportingMode::Warning);

    list.SetColumnSpec("名字, 100; 数, 50;");
    for (const char* pszNumber : {"10", "9", "100", "7"})
        list.AddRow({"row", pszNumber});
    // The first click sorts ascending and the second descending, so the checker sees rows move
    // both ways.
    list.OnColumnClick(1);
    list.OnColumnClick(1);
    {
        // Resets and refills with a different number of columns as one bulk change. The scope must
        // close before the calls below, which are meant to reach the model one by one.
        CSortListBulkChange bulk(model);
        list.ResetList();
        list.SetColumnSpec("a, 10; b, 20; c, 30;");
        for (int i = 0; i < 50; ++i)
            list.AddRow({std::to_string(i), "x", "y"});
    }
    list.DeleteAllRows();
    list.ResetList();
    EXPECT_TRUE(complaints.Messages().isEmpty()) << complaints.Messages().join('\n').toStdString();
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(SortListModelTest, ShowsTheListsTextsAndHeadings) {
    CSortListCtrl list;
    CSortListModel model(list);
    list.SetColumnSpec("进程名, 120; 进程ID, 60;");
    list.AddRow({"init", "1"});
    list.AddRow({"桌面", "42"});
    // The second heading keeps the blank that follows the semicolon in the column spec.
    EXPECT_EQ(HeaderTitles(model), (QStringList{"进程名", " 进程ID"}));
    EXPECT_EQ(RowTexts(model, 1), (QStringList{"桌面", "42"}));
    // The mask removes the vertical bits, so only the horizontal alignment is compared.
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    // With two rows and two columns the valid indexes are 0 and 1, so 2 is the first one outside
    // in each direction.
    EXPECT_FALSE(model.index(2, 0).isValid());
    EXPECT_FALSE(model.index(0, 2).isValid());
}

TEST(SortListModelTest, SelectionFollowsItsRowThroughASort) {
    CSortListCtrl list;
    CSortListModel model(list);
    CSortListView view;
    view.SetListModel(&model);
    list.SetColumnSpec("n, 50; name, 80;");
    for (const char* pszNumber : {"30", "10", "20"})
        list.AddRow({pszNumber, std::string("row ") + pszNumber});

    // Selects the row with 20. The ascending sort turns 30, 10, 20 into 10, 20, 30, so the
    // selection has to move from row 2 to row 1.
    view.selectionModel()->select(model.index(2, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current cell is put in column 1 without changing the selection, which shows that the
    // sort keeps its column as well as its row.
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
    list.OnColumnClick(0);

    ASSERT_EQ(RowTexts(model, 0), (QStringList{"10", "row 10"}));
    const QModelIndexList listSelected = view.selectionModel()->selectedRows();
    ASSERT_EQ(listSelected.size(), 1);
    EXPECT_EQ(listSelected[0].data().toString(), QStringLiteral("20"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("row 20"));
}

TEST(SortListModelTest, DetachesFromTheListWhenDestroyed) {
    CSortListCtrl list;
    {
        // The model dies before the list, the reverse of the usual order, so its destructor has to
        // end the list's reports to it.
        CSortListModel model(list);
        list.SetColumnSpec("a, 10;");
    }
    // A report to a destroyed model would crash here.
    list.AddRow({"x"});
    list.ResetList();
    EXPECT_EQ(list.ColumnCount(), 0);
}

// Counts the cells the view asks for.
class CCountingModel : public CSortListModel {
public:
    using CSortListModel::CSortListModel;
    QVariant data(const QModelIndex& index, int nRole) const override {
        ++m_nCalls;
        return CSortListModel::data(index, nRole);
    }
    // Mutable because data() is const.
    mutable long m_nCalls = 0;
};

// Every list, the field list and the task manager's two, looks like this.
TEST(SortListViewTest, DrawsGridLinesAndSelectsWholeRows) {
    const CSortListView view;
    EXPECT_TRUE(view.showGrid());
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(SortListViewTest, HundredThousandRowsAreAskedForOnlyWhereVisible) {
    constexpr int kRows = 100000;
    CSortListCtrl list;
    CCountingModel model(list);
    CSortListView view;
    view.SetListModel(&model);
    view.resize(600, 400);
    {
        // Groups the column setup and all 100000 additions into one change, which ends before the
        // view is shown.
        CSortListBulkChange bulk(model);
        list.SetColumnSpec("地址, 90; 值, 90; 备注, 200;");
        for (int i = 0; i < kRows; ++i)
            list.AddRow({std::to_string(i), "0x00000000", "备注"});
    }
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Starts the count after the first showing, so that only the two grabs and the scroll between
    // them are measured.
    model.m_nCalls = 0;
    view.grab();
    view.scrollToBottom();
    view.grab();

    EXPECT_EQ(model.rowCount(), kRows);
    // A point two pixels above the lower edge must lie on the last row, which proves that the view
    // really scrolled to the end.
    EXPECT_EQ(view.indexAt(QPoint(5, view.viewport()->height() - 2)).row(), kRows - 1);
    // A few screens of cells, never one request per row.
    EXPECT_LT(model.m_nCalls, kRows / 10);
    EXPECT_EQ(SectionWidths(view), ScaledSpecWidths(view, {90, 90, 200}));
}

TEST(PeTreeModelTest, PassesTheModelCheckerThroughBuildsAndClears) {
    CModelComplaints complaints;
    CPeTreeCtrl tree;
    Tester tester(&tree.Model(), Tester::FailureReportingMode::Warning);
    CPeImage image;
    for (const char* pszFixture : {"exports.dll", "hello.exe", "norelocs.exe"}) {
        ASSERT_EQ(image.LoadFile(FixturePath(pszFixture).c_str()), 0) << pszFixture;
        // Each build after the first replaces a filled tree, so removal and insertion are both
        // checked.
        tree.BuildTree(image);
        ASSERT_GT(tree.Model().rowCount(), 0);
    }
    tree.DeleteAllNodes();
    const TreeItem hGroup = tree.InsertNode(NodeKind::Group, "group", kTreeRoot);
    tree.InsertNode(NodeKind::DosHeader, "child", hGroup);
    tree.InsertNode(NodeKind::DosHeader, "second", hGroup);
    // This handle did not come from InsertNode. The call must report no item and add nothing,
    // which the list of children below confirms.
    EXPECT_EQ(tree.InsertNode(NodeKind::DosHeader, "orphan", 0x12345678u), kTreeNoItem);
    EXPECT_TRUE(complaints.Messages().isEmpty()) << complaints.Messages().join('\n').toStdString();
    EXPECT_EQ(ChildTexts(tree, tree.Model().index(0, 0)), (QStringList{"child", "second"}));
}

TEST(PeTreeModelTest, NodesKeepTheirKindAndIndex) {
    CPeTreeCtrl tree;
    const TreeItem hGroup = tree.InsertNode(NodeKind::Group, "节头", kTreeRoot);
    for (const char* pszName : {".text", ".data", ".reloc"})
        tree.InsertNode(NodeKind::SectionHeader, pszName, hGroup);
    const QModelIndex group = tree.Model().index(0, 0);
    int nIndex = 99;
    EXPECT_EQ(tree.GetNodeKind(group, nIndex), NodeKind::Group);
    EXPECT_EQ(nIndex, 0);
    EXPECT_EQ(tree.GetNodeKind(tree.Model().index(2, 0, group), nIndex), NodeKind::SectionHeader);
    EXPECT_EQ(nIndex, 2);
    EXPECT_EQ(tree.GetNodeKind(QModelIndex(), nIndex), std::nullopt);
    EXPECT_EQ(nIndex, -1);
    EXPECT_EQ(tree.Model().parent(tree.Model().index(1, 0, group)), group);
}
} // namespace
