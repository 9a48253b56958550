// Right clicks on the nodes of the delay-loaded DLLs, the TLS directory and
// the load configuration: their menus and the detail lists they show; the
// bound imports, debug entries and Rich header have no menu.

#include "GuiTesting.h"

#include "DirectoryImages.h"
#include "TempFile.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
const QStringList kThunkTitles{"Thunk地址(文件)", " Thunk地址(内存)", " Thunk值", " 线索",
                               " 函数名"};
const QStringList kTableTitles{"表项地址(文件)", " 表项地址(内存)", " 函数(RVA)", " 标志",
                               " 所在节"};

class TreeMenuDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(m_file.Path()));
        ASSERT_GT(m_dlg.Tree().Model().rowCount(), 0);
    }
    void RightClick(const QModelIndex& index, const QString& strChoice) {
        m_dlg.Tree().expand(index.parent());
        m_dlg.Tree().scrollTo(index);
        m_dlg.m_strMenuChoice = strChoice;
        ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), index), Qt::RightButton);
    }
    QModelIndex Node(std::initializer_list<const char*> path) {
        return FindTreeNode(m_dlg.Tree(), path);
    }
    QString Cell(int nRow, int nColumn) {
        return m_dlg.FieldListModel().index(nRow, nColumn).data().toString();
    }

    CTempFile m_file{BuildDirectoryImage(DefaultDirectorySample()).Build(), ".exe"};
    CTestLumvexDlg m_dlg;
};

TEST_F(TreeMenuDirectoryTest, DelayLoadedDllMenuShowsEitherTable) {
    const QModelIndex node = Node({"数据目录详细信息", "延迟导入表", "USER32.dll"});
    ASSERT_TRUE(node.isValid());
    const struct {
        const char* m_pszItem;
        const char* m_pszFirstValue;
    } cases[] = {{"查看 ImportNameTable", "0x0000607C"}, {"查看 ImportAddressTable", "0x00401000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszItem);
        m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
        RightClick(node, QString::fromUtf8(c.m_pszItem));
        EXPECT_EQ(m_dlg.m_listMenuTexts,
                  (QStringList{"查看 ImportNameTable", "查看 ImportAddressTable"}));
        EXPECT_EQ(HeaderTitles(m_dlg.FieldListModel()), kThunkTitles);
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 2);
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 2"));
        EXPECT_EQ(Cell(0, 2), QString::fromUtf8(c.m_pszFirstValue));
        EXPECT_EQ(Cell(0, 4), QStringLiteral("MessageBoxA"));
    }
}

TEST_F(TreeMenuDirectoryTest, TlsMenuShowsTheCallbacks) {
    const QModelIndex node = Node({"数据目录详细信息", "TLS表", "IMAGE_TLS_DIRECTORY32"});
    ASSERT_TRUE(node.isValid());
    RightClick(node, QStringLiteral("查看 TLS 回调函数"));
    EXPECT_EQ(m_dlg.m_listMenuTexts, QStringList{"查看 TLS 回调函数"});
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 2);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("0x00401020"));
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 2"));
}

TEST_F(TreeMenuDirectoryTest, LoadConfigMenuShowsEitherTable) {
    const QModelIndex node =
        Node({"数据目录详细信息", "载入配置", "IMAGE_LOAD_CONFIG_DIRECTORY32"});
    ASSERT_TRUE(node.isValid());
    const struct {
        const char* m_pszItem;
        int m_nRows;
    } cases[] = {{"查看安全异常处理函数表(SafeSEH)", 2}, {"查看 Guard CF 函数表", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszItem);
        RightClick(node, QString::fromUtf8(c.m_pszItem));
        EXPECT_EQ(m_dlg.m_listMenuTexts,
                  (QStringList{"查看安全异常处理函数表(SafeSEH)", "查看 Guard CF 函数表"}));
        EXPECT_EQ(HeaderTitles(m_dlg.FieldListModel()), kTableTitles);
        EXPECT_EQ(m_dlg.FieldListModel().rowCount(), c.m_nRows);
        EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : %1").arg(c.m_nRows));
    }
}

TEST_F(TreeMenuDirectoryTest, NodesWithoutListsOpenNoMenu) {
    m_dlg.OnTreeClick(Node({"头部", "DOS 头"}));
    for (auto path : {std::initializer_list<const char*>{"头部", "Rich 头"},
                      {"数据目录详细信息", "调试数据", "CODEVIEW"},
                      {"数据目录详细信息", "绑定输入表", "IMAGE_BOUND_IMPORT_DESCRIPTOR"}}) {
        const QModelIndex index = Node(path);
        ASSERT_TRUE(index.isValid());
        RightClick(index, QStringLiteral("查看 TLS 回调函数"));
        EXPECT_EQ(m_dlg.Tree().SelectedNode(), index);
    }
    EXPECT_EQ(m_dlg.m_nMenus, 0);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
}

TEST_F(TreeMenuDirectoryTest, LeftClickOnADirectoryNodeShowsItsView) {
    m_dlg.OnTreeClick(Node({"头部", "Rich 头"}));
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 6);
    EXPECT_EQ(m_dlg.StatusLine().text(), QStringLiteral("列表个数 : 6"));
    m_dlg.OnTreeClick(Node({"数据目录详细信息", "调试数据", "CODEVIEW"}));
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 12);
    EXPECT_EQ(Cell(11, 3), QStringLiteral("C:\\build\\sample.pdb"));
}
} // namespace
