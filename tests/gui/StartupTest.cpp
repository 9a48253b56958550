// Start-up of the main window: the order of its steps, and a file named on the
// command line.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "app/ModuleDir.h"
#include "app/ProductInfo.h"
#include "cmn/oxl_Log.h"

#include <gtest/gtest.h>

namespace {
// Runs the main dialog's OnInitDialog under a chosen command line and compares the widgets,
// recorded messages and log lines it leaves behind. The dialog cases set the arguments before they
// construct the dialog, so the values are in place whichever step reads them. The fixture collects
// log lines through a sink installed for the whole program and afterwards resets both sink and
// arguments, which keeps one case from affecting the next. The closing table checks the path
// splitting behind the program directory without a dialog.
const QString kWelcome = QStringLiteral("欢迎使用该软件。关于该软件的最新动态请访问: ") +
                         QString::fromUtf8(product::kWebPage);

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this fixture's address, so the sink has to be replaced before the
        // fixture is destroyed; TearDown does so.
        SetLogSink([this](const std::string& strLine) { m_vecLog.push_back(strLine); });
    }
    void TearDown() override {
        SetLogSink(nullptr);
        SetTestCmdArgs({});
    }
    bool Logged(const std::string& strLine) const {
        // Whole lines are compared, case included: a log line with extra text around the expected
        // one does not count.
        return std::find(m_vecLog.begin(), m_vecLog.end(), strLine) != m_vecLog.end();
    }

    std::vector<std::string> m_vecLog;
};

TEST_F(StartupTest, WithoutFileShowsWelcomeAndBaseTitle) {
    SetTestCmdArgs({"/opt/lumvex/bin/lumvex"});
    CTestLumvexDlg dlg;
    dlg.OnInitDialog();

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3"));
    EXPECT_EQ(dlg.StatusLine().text(), kWelcome);
    EXPECT_FALSE(dlg.windowIcon().isNull());
    EXPECT_EQ(dlg.Tree().Model().rowCount(), 0);
    EXPECT_EQ(dlg.FieldListModel().columnCount(), 0);
    EXPECT_TRUE(dlg.m_vecMessages.empty());
    EXPECT_TRUE(Logged("Root DIr : /opt/lumvex/bin/"));
}

TEST_F(StartupTest, HistoryIsRestoredAfterTheProgramDirectoryIsKnown) {
    SetTestCmdArgs({"/opt/lumvex/bin/lumvex"});
    CTestLumvexDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nHistoryLoads, 1);
    // This is the directory as recorded for the load, not the final one, so restoring the history
    // before the directory is set would fail here.
    EXPECT_EQ(dlg.m_strModuleDirAtHistoryLoad, QStringLiteral("/opt/lumvex/bin/"));
}

// A missing argument zero differs from a bare program name. Both leave the directory empty, but
// with the bare name the history is still loaded once.
TEST_F(StartupTest, WithoutArgumentZeroNoHistoryIsRestored) {
    SetTestCmdArgs({});
    CTestLumvexDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nHistoryLoads, 0);
    EXPECT_TRUE(dlg.ModuleDir().isEmpty());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3"));
}

TEST_F(StartupTest, FileArgumentIsLoadedAndShown) {
    const std::string strPath = FixturePath("exports.dll");
    SetTestCmdArgs({"lumvex", strPath, "ignored-third-argument"});
    CTestLumvexDlg dlg;
    dlg.OnInitDialog();
    const QString qstrPath = QString::fromStdString(strPath);

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3 [%1]").arg(qstrPath));
    EXPECT_EQ(dlg.StatusLine().text(),
              QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!").arg(qstrPath));
    EXPECT_EQ(dlg.PathCombo().currentText(), qstrPath);
    EXPECT_TRUE(dlg.m_vecMessages.empty());
    EXPECT_EQ(dlg.m_listHistoryAdds, QStringList{qstrPath});
    EXPECT_TRUE(Logged("FilePath " + strPath));
    // A bare program name leaves the directory empty: the current one.
    EXPECT_EQ(dlg.m_nHistoryLoads, 1);
    EXPECT_TRUE(dlg.ModuleDir().isEmpty());

    CPeTreeCtrl& tree = dlg.Tree();
    EXPECT_EQ(ChildTexts(tree), (QStringList{"头部", "数据目录详细信息", "文件信息"}));
    const QModelIndex headers = FindTreeNode(tree, {"头部"});
    EXPECT_EQ(ChildTexts(tree, headers), (QStringList{"DOS 头", "NT 头", "节头"}));
    QStringList listSections;
    for (const CFixtureSection& section : FixtureFacts("exports.dll").m_sections)
        listSections.append(QString::fromStdString(section.m_strName));
    EXPECT_EQ(ChildTexts(tree, FindTreeNode(tree, {"头部", "节头"})), listSections);
    const QModelIndex details = FindTreeNode(tree, {"数据目录详细信息"});
    EXPECT_EQ(ChildTexts(tree, details), (QStringList{"导出表", "导入表", "重定位表"}));
    EXPECT_EQ(
        ChildTexts(tree, FindTreeNode(tree, {"数据目录详细信息", "导出表"})),
        QStringList{QString::fromStdString(FixtureFacts("exports.dll").m_exports.m_strModuleName)});

    // The headers open fully, the directory details one level only.
    EXPECT_TRUE(tree.isExpanded(headers));
    EXPECT_TRUE(tree.isExpanded(FindTreeNode(tree, {"头部", "NT 头"})));
    EXPECT_TRUE(tree.isExpanded(FindTreeNode(tree, {"头部", "NT 头", "可选文件头"})));
    EXPECT_TRUE(tree.isExpanded(FindTreeNode(tree, {"头部", "节头"})));
    EXPECT_TRUE(tree.isExpanded(details));
    EXPECT_FALSE(tree.isExpanded(FindTreeNode(tree, {"数据目录详细信息", "导入表"})));
    EXPECT_FALSE(tree.isExpanded(FindTreeNode(tree, {"数据目录详细信息", "重定位表"})));

    // Nothing is shown in the list until a node is clicked.
    EXPECT_EQ(dlg.FieldListModel().columnCount(), 0);
    EXPECT_EQ(dlg.FieldListModel().rowCount(), 0);
}

TEST_F(StartupTest, UnloadableFileArgumentReportsFailure) {
    SetTestCmdArgs({"lumvex", "/nonexistent/missing.dll"});
    CTestLumvexDlg dlg;
    dlg.OnInitDialog();
    const QString strExpected =
        QStringLiteral("[文件路径 : /nonexistent/missing.dll] 路径不存在或不是标准得Pe文件!");
    // A fatal check, because the next lines index the first message.
    ASSERT_EQ(dlg.m_vecMessages.size(), 1u);
    EXPECT_EQ(dlg.m_vecMessages[0].m_strText, strExpected);
    EXPECT_EQ(dlg.m_vecMessages[0].m_strCaption, QStringLiteral("--->加载文件失败<---"));
    EXPECT_EQ(dlg.StatusLine().text(), strExpected);
    EXPECT_EQ(dlg.PathCombo().currentText(), QStringLiteral("/nonexistent/missing.dll"));
    // The failed path stays in the combo box, but the title must not gain the bracketed path.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3"));
}

TEST(ModuleDirTest, DirectoryOfProgramPath) {
    const struct {
        const char* m_pszProgram;
        const char* m_pszDir;
    } cases[] = {
        {"/usr/local/bin/lumvex", "/usr/local/bin/"},
        {"./lumvex", "./"},
        {"build/lumvex", "build/"},
        {"lumvex", ""},
        {"/lumvex", "/"},
        {"", ""},
    };
    // The directory runs up to and including the last slash: "build/lumvex" gives "build/", while
    // "lumvex" has no slash and gives an empty string. Streaming the program path names the
    // failing row.
    for (const auto& c : cases)
        EXPECT_EQ(ModuleDirOf(c.m_pszProgram), c.m_pszDir) << c.m_pszProgram;
}
} // namespace
