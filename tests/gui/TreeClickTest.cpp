// Left clicks on the structure tree: which clicks show a view, and what the
// list and the status line show then.

#include "GuiTesting.h"

#include "FileBytes.h"
#include "Fixtures.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Gives every test its own visible dialog with exports.dll loaded. Click() sends a mouse event to
// a spot on the row, so hit testing is covered too; tests that need just a starting view call
// OnTreeClick() directly.
class TreeClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        // Row rectangles and mouse positions need a window that has been laid out, so the load and
        // the clicks wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath("exports.dll")));
        ASSERT_GT(m_dlg.Tree().Model().rowCount(), 0);
    }
    QModelIndex Node(std::initializer_list<const char*> path) {
        return FindTreeNode(m_dlg.Tree(), path);
    }
    void Click(const QModelIndex& index, RowSpot eSpot = RowSpot::Text) {
        ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index, eSpot));
    }

    CTestLumvexDlg m_dlg;
};

TEST_F(TreeClickTest, NodesShowTheirViewsWithColumnsAndCount) {
    const CFixtureFacts& facts = FixtureFacts("exports.dll");
    const ByteVector file = ReadFileBytes(FixturePath("exports.dll"));
    CPeListCtrl reference;
    ASSERT_EQ(reference.GetImage().LoadFileBytes(file.data(), file.size()), 0);
    const struct {
        std::initializer_list<const char*> m_path;
        NodeKind m_eKind;
        int m_nIndex;
    } cases[] = {
        {{"头部", "DOS 头"}, NodeKind::DosHeader, 0},
        {{"头部", "NT 头"}, NodeKind::NtHeaders, 1},
        {{"头部", "NT 头", "文件头"}, NodeKind::FileHeader, 0},
        {{"头部", "NT 头", "可选文件头"}, NodeKind::OptionalHeader, 1},
        {{"头部", "NT 头", "可选文件头", "数据目录"}, NodeKind::DataDirectories, 0},
        {{"头部", "节头", facts.m_sections.at(1).m_strName.c_str()}, NodeKind::SectionHeader, 1},
        {{"数据目录详细信息", "导出表", facts.m_exports.m_strModuleName.c_str()},
         NodeKind::ExportDirectory,
         0},
        // A click computes the file's hashes too.
        {{"文件信息"}, NodeKind::FileInformation, 2},
    };
    for (const auto& c : cases) {
        const QModelIndex index = Node(c.m_path);
        ASSERT_TRUE(index.isValid()) << *std::prev(c.m_path.end());
        m_dlg.Tree().scrollTo(index);
        Click(index);
        const std::string strWhat = index.data().toString().toStdString();
        SCOPED_TRACE(strWhat);
        const int nRows = reference.ShowView(static_cast<int>(c.m_eKind), c.m_nIndex);
        ExpectFieldListShows(m_dlg, reference);
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nRows));
    }
}

// A PE32+ DLL, Wine's 64-bit kernel32: its section names, its 30 optional
// header rows with 8-byte values, its imports and its exception table, as
// the core shows them.
TEST(TreeClickPe32PlusTest, A64BitDllShowsItsViews) {
    const std::string strPath = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/kernel32.dll";
    const ByteVector file = ReadFileBytes(strPath);
    if (file.empty())
        GTEST_SKIP() << strPath << " is not installed";
    CPeListCtrl reference;
    ASSERT_EQ(reference.GetImage().LoadFileBytes(file.data(), file.size()), 0);
    std::vector<std::string> names;
    ASSERT_GT(reference.GetImage().GetSectionNames(names), 0);

    CTestLumvexDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.LoadPeFile(QString::fromStdString(strPath));
    const struct {
        std::initializer_list<const char*> m_path;
        NodeKind m_eKind;
        int m_nIndex;
    } cases[] = {
        {{"头部", "NT 头", "可选文件头"}, NodeKind::OptionalHeader, 1},
        {{"头部", "节头", names.at(0).c_str()}, NodeKind::SectionHeader, 0},
        {{"数据目录详细信息", "导入表", "ntdll.dll"}, NodeKind::ImportDescriptor, 0},
        {{"数据目录详细信息", "异常表", "RUNTIME_FUNCTION"}, NodeKind::ExceptionTable, 0},
    };
    for (const auto& c : cases) {
        const QModelIndex index = FindTreeNode(dlg.Tree(), c.m_path);
        ASSERT_TRUE(index.isValid()) << *std::prev(c.m_path.end());
        dlg.Tree().scrollTo(index);
        ClickTree(dlg.Tree(), PointOnRow(dlg.Tree(), index, RowSpot::Text));
        SCOPED_TRACE(index.data().toString().toStdString());
        const int nRows = reference.ShowView(static_cast<int>(c.m_eKind), c.m_nIndex);
        ASSERT_GT(nRows, 0);
        ExpectFieldListShows(dlg, reference);
        EXPECT_EQ(dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nRows));
    }
    // The optional header's ImageBase: "ULONGLONG", sixteen digits.
    const QModelIndex optional = FindTreeNode(dlg.Tree(), {"头部", "NT 头", "可选文件头"});
    ClickTree(dlg.Tree(), PointOnRow(dlg.Tree(), optional, RowSpot::Text));
    EXPECT_EQ(dlg.FieldListModel().index(8, 2).data().toString(), "ULONGLONG  ImageBase");
    EXPECT_EQ(dlg.FieldListModel().index(8, 3).data().toString().size(), 18);
}

TEST_F(TreeClickTest, SectionNodeShowsItsOwnSection) {
    const CFixtureFacts& facts = FixtureFacts("exports.dll");
    for (std::size_t i = 0; i < facts.m_sections.size(); ++i) {
        const QModelIndex index = Node({"头部", "节头", facts.m_sections[i].m_strName.c_str()});
        m_dlg.Tree().scrollTo(index);
        Click(index);
        // The first row is the section's name as its value.
        ASSERT_GT(m_dlg.FieldListModel().rowCount(), 0);
        EXPECT_EQ(m_dlg.FieldListModel().index(0, 3).data().toString().toStdString(),
                  facts.m_sections[i].m_strName)
            << i;
    }
}

TEST_F(TreeClickTest, AnyPartOfTheRowCounts) {
    const QModelIndex fileHeader = Node({"头部", "NT 头", "文件头"});
    for (RowSpot eSpot : {RowSpot::Indent, RowSpot::RightOfText}) {
        // Going back to the 19 rows of the DOS header before each spot means that the 7 rows can
        // come only from the click that follows.
        m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
        Click(fileHeader, eSpot);
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 7) << static_cast<int>(eSpot);
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 7"));
    }
}

TEST_F(TreeClickTest, GroupNodesAndEmptySpaceChangeNothing) {
    Click(Node({"头部", "DOS 头"}));
    ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    // Showing the DOS header again would also give 19 rows. The marker reveals that case, since a
    // redisplay would overwrite it.
    m_dlg.StatusLine().setText(QStringLiteral("marker"));

    // The first element spells out its type because auto cannot deduce one from nested braces; the
    // others take it over.
    for (auto path : {std::initializer_list<const char*>{"头部"},
                      {"头部", "节头"},
                      {"数据目录详细信息"},
                      {"数据目录详细信息", "导出表"},
                      {"数据目录详细信息", "导入表"},
                      {"数据目录详细信息", "重定位表"}}) {
        const QModelIndex index = Node(path);
        ASSERT_TRUE(index.isValid());
        m_dlg.Tree().scrollTo(index);
        Click(index);
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19) << index.data().toString().toStdString();
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("marker"));
    }

    // Collapsing leaves just the root rows, which frees the space near the bottom edge. The
    // assertion confirms that no row lies under the point before it is clicked.
    m_dlg.Tree().collapseAll();
    const QPoint ptBelow(5, m_dlg.Tree().viewport()->height() - 3);
    ASSERT_FALSE(m_dlg.Tree().RowAt(ptBelow).isValid());
    ClickTree(m_dlg.Tree(), ptBelow);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("marker"));
}

TEST_F(TreeClickTest, KeyboardNavigationLeavesTheListAlone) {
    Click(Node({"头部", "DOS 头"}));
    ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    const std::vector<int> vecDosWidths = SectionWidths(m_dlg.FieldListView());
    m_dlg.Tree().setFocus();
    const QModelIndex before = m_dlg.Tree().currentIndex();
    for (Qt::Key eKey : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Up})
        QTest::keyClick(&m_dlg.Tree(), eKey);
    ASSERT_NE(m_dlg.Tree().currentIndex(), before);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    EXPECT_EQ(SectionWidths(m_dlg.FieldListView()), vecDosWidths);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 19"));
}

TEST_F(TreeClickTest, ClickingAgainAfterSwitchingReplacesRowsAndWidths) {
    Click(Node({"头部", "DOS 头"}));
    EXPECT_EQ(m_dlg.FieldListModel().index(0, 2).data().toString(),
              QStringLiteral("WORD  e_magic"));
    const std::vector<int> vecDosWidths = SectionWidths(m_dlg.FieldListView());
    Click(Node({"头部", "NT 头"}));
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 3);
    EXPECT_NE(SectionWidths(m_dlg.FieldListView()), vecDosWidths);
    ExpectColumnsFit(m_dlg.FieldListView(), ColumnWidths(m_dlg.FieldList()));
    for (int nRow = 0; nRow < 3; ++nRow)
        EXPECT_NE(RowTexts(m_dlg.FieldListModel(), nRow).at(2), QStringLiteral("WORD  e_magic"));
}
} // namespace
