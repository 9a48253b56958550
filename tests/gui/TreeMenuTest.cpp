// Right clicks on the structure tree, its three menus and the detail lists.

#include "GuiTesting.h"

#include "FileBytes.h"
#include "Fixtures.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The tests need different fixtures, so each calls Load() first instead of relying on SetUp(). The
// dialog and m_reference then hold the same file, and a list in the dialog is compared with what
// the reference produces for the same node.
class TreeMenuTest : public ::testing::Test {
protected:
    void Load(const char* pszFixture) {
        m_file = ReadFileBytes(FixturePath(pszFixture));
        // The reference takes the bytes from memory while the dialog opens the path itself, so the
        // two share no loaded state.
        ASSERT_EQ(m_reference.GetImage().LoadFileBytes(m_file.data(), m_file.size()), 0);
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath(pszFixture)));
        ASSERT_GT(m_dlg.Tree().Model().rowCount(), 0);
    }
    // Opens the node's group, then right-clicks the node with the menu choice.
    void RightClick(const QModelIndex& index, const QString& strChoice) {
        m_dlg.Tree().expand(index.parent());
        m_dlg.Tree().scrollTo(index);
        // The menu makes its choice while the click is handled, so the text must be in place
        // beforehand.
        m_dlg.m_strMenuChoice = strChoice;
        ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index), Qt::RightButton);
    }
    QModelIndex Node(std::initializer_list<const char*> path) {
        return FindTreeNode(m_dlg.Tree(), path);
    }

    CTestLumvexDlg m_dlg;
    // Declared before m_reference and therefore destroyed after it, so the bytes outlive the
    // object loaded from them.
    ByteVector m_file;
    CPeListCtrl m_reference; // the same file, for what the core shows
};

TEST_F(TreeMenuTest, ImportDllMenuShowsEitherThunkArray) {
    Load("hello.exe");
    const CFixtureFacts& facts = FixtureFacts("hello.exe");
    // The test uses the second DLL, index 1, so a command that fell back to the first one would be
    // noticed.
    ASSERT_GE(facts.m_imports.size(), 2u);
    const CFixtureImportDll& dll = facts.m_imports[1];
    const QModelIndex node = Node({"数据目录详细信息", "导入表", dll.m_strName.c_str()});
    ASSERT_TRUE(node.isValid());

    // The selector is the core's number for the array: 1 for FirstThunk and 2 for
    // OriginalFirstThunk. The menu lists them the other way round, so a position in the menu is
    // not a selector.
    const struct {
        const char* m_pszItem;
        int m_nSelector;
        std::uint32_t m_dwArrayRva;
    } cases[] = {{"查看 FirstThunk", 1, dll.m_dwFirstThunk},
                 {"查看 OriginalFirstThunk", 2, dll.m_dwOriginalFirstThunk}};
    for (const auto& c : cases) {
        // Another node's view first: the command acts on the node right-clicked.
        m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
        RightClick(node, QString::fromUtf8(c.m_pszItem));
        EXPECT_EQ(m_dlg.m_listMenuTexts,
                  (QStringList{"查看 OriginalFirstThunk", "查看 FirstThunk"}));
        EXPECT_EQ(m_dlg.Tree().SelectedNode(), node);
        m_reference.ShowDetailList(static_cast<int>(NodeKind::ImportDescriptor), 1, c.m_nSelector);
        ExpectFieldListShows(m_dlg, m_reference);
        const int nRows = static_cast<int>(dll.m_functions.size());
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), nRows) << c.m_pszItem;
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nRows));
        // Function names are the same for both arrays, so the address of the first entry shows
        // which one is listed. An array at 0x2050 must read 0x00002050.
        EXPECT_EQ(m_dlg.FieldListModel().index(0, 1).data().toString(),
                  QString::asprintf("0x%08X", c.m_dwArrayRva));
        for (int nRow = 0; nRow < nRows; ++nRow)
            EXPECT_EQ(m_dlg.FieldListModel().index(nRow, 4).data().toString().toStdString(),
                      dll.m_functions[static_cast<std::size_t>(nRow)].m_strName);
    }
}

TEST_F(TreeMenuTest, ExportMenuShowsTheFunctionArray) {
    Load("exports.dll");
    const CFixtureExports& exports = FixtureFacts("exports.dll").m_exports;
    const QModelIndex node = Node({"数据目录详细信息", "导出表", exports.m_strModuleName.c_str()});
    ASSERT_TRUE(node.isValid());
    RightClick(node, QStringLiteral("查看导出的各项"));
    EXPECT_EQ(m_dlg.m_listMenuTexts, QStringList{"查看导出的各项"});
    // An export directory has one detail list, requested with selector 0.
    m_reference.ShowDetailList(static_cast<int>(NodeKind::ExportDirectory), 0, 0);
    ExpectFieldListShows(m_dlg, m_reference);
    // Counts function addresses rather than names, so the list must have a row for every entry of
    // the address array.
    const int nRows = static_cast<int>(exports.m_functionRvas.size());
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), nRows);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nRows));
}

TEST_F(TreeMenuTest, RelocationMenuShowsTheBlocksEntries) {
    Load("exports.dll");
    const auto& blocks = FixtureFacts("exports.dll").m_relocationBlocks;
    ASSERT_FALSE(blocks.empty());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Tree labels count from 1 and the core's indices from 0: the node "1" is block 0, passed
        // to ShowDetailList() as i.
        const std::string strNumber = std::to_string(i + 1);
        const QModelIndex node = Node({"数据目录详细信息", "重定位表", strNumber.c_str()});
        ASSERT_TRUE(node.isValid()) << strNumber;
        RightClick(node, QStringLiteral("查看重定位表各项"));
        EXPECT_EQ(m_dlg.m_listMenuTexts, QStringList{"查看重定位表各项"});
        m_reference.ShowDetailList(static_cast<int>(NodeKind::RelocationBlock), static_cast<int>(i),
                                   0);
        ExpectFieldListShows(m_dlg, m_reference);
        const int nEntries = static_cast<int>(blocks[i].m_entries.size());
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), nEntries) << strNumber;
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(nEntries));
    }
}

TEST_F(TreeMenuTest, LeftClickAfterDetailListBringsBackTheView) {
    Load("exports.dll");
    const QModelIndex block = Node({"数据目录详细信息", "重定位表", "1"});
    RightClick(block, QStringLiteral("查看重定位表各项"));
    // The detail list has 6 columns and the block's own view 5, so the column count tells which is
    // showing.
    ASSERT_EQ(m_dlg.FieldListModel().columnCount(), 6);
    // The block is already selected by the right click, so the view must come back even though the
    // selection does not change.
    ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), block));
    EXPECT_EQ(m_dlg.FieldListModel().columnCount(), 5);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 3);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 3"));
}

TEST_F(TreeMenuTest, ClosingTheMenuWithoutChoiceChangesNothing) {
    Load("exports.dll");
    m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
    RightClick(Node({"数据目录详细信息", "重定位表", "1"}), QString());
    // Shows that the menu did open, so the unchanged list is due to the missing choice and not to
    // a missed click.
    EXPECT_EQ(m_dlg.m_nMenus, 1);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 19"));
}

TEST_F(TreeMenuTest, OtherNodesAreSelectedButOpenNoMenu) {
    Load("exports.dll");
    m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
    // Keeps the string alive through the loop, as the path holds just a pointer to its characters.
    const std::string strSection = FixtureFacts("exports.dll").m_sections.at(0).m_strName;
    for (auto path : {std::initializer_list<const char*>{"头部", "节头", strSection.c_str()},
                      {"头部", "NT 头"},
                      {"数据目录详细信息", "导入表"}}) {
        const QModelIndex index = Node(path);
        RightClick(index, QStringLiteral("查看 FirstThunk"));
        EXPECT_EQ(m_dlg.Tree().SelectedNode(), index);
    }
    // The node was selected every time, yet no menu was run, and the DOS header's 19 rows stay.
    EXPECT_EQ(m_dlg.m_nMenus, 0);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 19"));
}

TEST_F(TreeMenuTest, RightClickOnEmptySpaceClearsTheSelection) {
    Load("exports.dll");
    const QModelIndex block = Node({"数据目录详细信息", "重定位表", "1"});
    RightClick(block, QString());
    // Without a selection to begin with, the check for an empty one at the end would prove
    // nothing.
    ASSERT_EQ(m_dlg.Tree().SelectedNode(), block);
    m_dlg.Tree().collapseAll();
    const QPoint ptBelow(5, m_dlg.Tree().viewport()->height() - 3);
    ASSERT_FALSE(m_dlg.Tree().RowAt(ptBelow).isValid());
    ClickTree(m_dlg.Tree(), ptBelow, Qt::RightButton);
    EXPECT_FALSE(m_dlg.Tree().SelectedNode().isValid());
    // The one menu belongs to the first right click; the click on empty space adds none.
    EXPECT_EQ(m_dlg.m_nMenus, 1);
}
} // namespace

namespace {
// Shift+F10 and the Menu key open the selected node's menu as a right click
// does, reached with the keyboard alone; keys that move the selection leave
// the list as it is, and a node without a menu opens none.
TEST_F(TreeMenuTest, MenuKeysOpenTheSelectedNodesMenu) {
    Load("exports.dll");
    const CFixtureExports& exports = FixtureFacts("exports.dll").m_exports;
    const QModelIndex node = Node({"数据目录详细信息", "导出表", exports.m_strModuleName.c_str()});
    const QModelIndex dos = Node({"头部", "DOS 头"});
    ASSERT_TRUE(node.isValid() && dos.isValid());
    ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), dos));
    ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    const struct {
        const char* pszName;
        Qt::Key eKey;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
        {"Menu", Qt::Key_Menu, Qt::NoModifier},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.pszName);
        m_dlg.Tree().setFocus();
        // The keyboard moves the selection: the list keeps the DOS header's rows.
        m_dlg.Tree().selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
        const int nMenus = m_dlg.m_nMenus;
        m_dlg.m_strMenuChoice = QStringLiteral("查看导出的各项");
        QTest::keyClick(&m_dlg.Tree(), key.eKey, key.modifiers);
        EXPECT_EQ(m_dlg.m_nMenus, nMenus + 1);
        EXPECT_EQ(m_dlg.m_listMenuTexts, QStringList{"查看导出的各项"});
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(),
                  static_cast<int>(exports.m_functionRvas.size()));
        // A platform's context menu event after the key opens no second menu.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&m_dlg.Tree(), &event);
        EXPECT_EQ(m_dlg.m_nMenus, nMenus + 1);

        // The DOS header has no menu.
        ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), dos));
        const int nBefore = m_dlg.m_nMenus;
        QTest::keyClick(&m_dlg.Tree(), key.eKey, key.modifiers);
        EXPECT_EQ(m_dlg.m_nMenus, nBefore);
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    }
}

// The platform's own keyboard context menu event (as a Menu key sends it)
// opens the selected node's menu too; a mouse one leaves it to the clicks.
TEST_F(TreeMenuTest, KeyboardContextMenuEventOpensTheSelectedNodesMenu) {
    Load("exports.dll");
    const CFixtureExports& exports = FixtureFacts("exports.dll").m_exports;
    const QModelIndex node = Node({"数据目录详细信息", "导出表", exports.m_strModuleName.c_str()});
    ASSERT_TRUE(node.isValid());
    m_dlg.Tree().selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    const int nMenus = m_dlg.m_nMenus;
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&m_dlg.Tree(), &mouse);
    EXPECT_EQ(m_dlg.m_nMenus, nMenus);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(&m_dlg.Tree(), &keyboard);
    EXPECT_EQ(m_dlg.m_nMenus, nMenus + 1);
    EXPECT_EQ(m_dlg.m_listMenuTexts, QStringList{"查看导出的各项"});
}
} // namespace
