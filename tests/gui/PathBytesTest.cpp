// File names that are not UTF-8, through the window: from the command line,
// the history, the process list and the file dialog's answer to the open call,
// shown with U+FFFD where their bytes cannot be shown.

#include "GuiTesting.h"
#include "LumvexVersion.h"
#include "TaskDlgTesting.h"

#include "../core/FakeWineProcess.h"
#include "Fixtures.h"
#include "SettingsTestFiles.h"
#include "TempFile.h"

#include "cmn/oxl_PathBytes.h"
#include "qt/main/PathQString.h"
#include "taskmgr/TaskRows.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// The real history hooks; only the message box is replaced.
class CBytesDlg : public CLumvexDlg {
public:
    int m_nMessages = 0;
    std::function<void(CTestTaskDlg&)> m_fnScript;

protected:
    void ShowMessageBox(const QString&, const QString&) override { ++m_nMessages; }
    std::unique_ptr<CTaskDlg> CreateTaskDlg() override {
        auto pDlg = std::make_unique<CTestTaskDlg>(this);
        pDlg->m_fnScript = m_fnScript;
        return pDlg;
    }
};

class PathBytesTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(FixturePath("exports.dll"), m_strFile);
        SetTestCmdArgs({m_dir.FilePath("lumvex"), m_strFile});
    }
    void TearDown() override { SetTestCmdArgs({}); }

    void ExpectLoaded(CBytesDlg& dlg) {
        EXPECT_EQ(dlg.m_nMessages, 0);
        EXPECT_TRUE(dlg.Document().Image().IsLoaded());
        EXPECT_EQ(dlg.windowTitle(),
                  QStringLiteral("Lumvex " LUMVEX_VERSION " [%1]").arg(m_strShown));
        EXPECT_EQ(dlg.StatusLine().text(),
                  QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!").arg(m_strShown));
    }

    CTempDir m_dir;
    // "latin" with a Latin-1 é, as an archive from another system leaves it.
    std::string m_strFile = m_dir.FilePath("lat\xE9.dll");
    // What the toolkit's own decoding shows of it.
    QString m_strShown = QFile::decodeName(QByteArray::fromStdString(m_strFile));
    CScopedEnv m_configHome{"XDG_CONFIG_HOME", m_dir.FilePath("user-config")};
};

TEST_F(PathBytesTest, TheCommandLineAndTheHistoryKeepTheBytes) {
    ASSERT_TRUE(m_strShown.contains(QChar(0xFFFD)));
    {
        CBytesDlg dlg;
        dlg.OnInitDialog();
        ExpectLoaded(dlg);
        EXPECT_EQ(QStringToPath(dlg.PathCombo().itemText(0)), m_strFile);
        dlg.show();
        EXPECT_TRUE(dlg.close());
    }
    EXPECT_NE(ReadTextFile(m_dir.FilePath("Config.ini")).find("Path_1=" + m_strFile + "\n"),
              std::string::npos);

    SetTestCmdArgs({m_dir.FilePath("lumvex")});
    CBytesDlg dlg;
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.PathCombo().count(), 1);
    dlg.OnAnalyze(); // the restored path, as the combo box shows it
    ExpectLoaded(dlg);
}

TEST_F(PathBytesTest, TheProcessListsPathIsLoadedAsItsBytes) {
    CFakeWineProcess helper(m_strFile);
    ASSERT_TRUE(helper.IsReady());
    SetTestCmdArgs({m_dir.FilePath("lumvex")});
    CBytesDlg dlg;
    dlg.m_fnScript = [&helper](CTestTaskDlg& task) {
        const int nRow =
            FindModelRow(task.ProcessModel(), kProcessIdColumn, QString::number(helper.Pid()));
        ASSERT_GE(nRow, 0);
        LeftClickList(task.ProcessView(), PointOnListRow(task.ProcessView(), nRow));
        const int nModule =
            FindModelRow(task.ModuleModel(), kModuleNameColumn, QStringLiteral("lat\uFFFD.dll"));
        ASSERT_GE(nModule, 0);
        task.m_strMenuChoice = QStringLiteral("分析 物理文件");
        RightClickList(task.ModuleView(), PointOnListRow(task.ModuleView(), nModule));
    };
    dlg.OnTaskManager();
    ExpectLoaded(dlg);
}

// A path typed or pasted into the path field as the toolkit shows it (U+FFFD
// for the byte that is no UTF-8) opens the file it shows, and the field and
// the history then hold the file's own bytes.
TEST_F(PathBytesTest, APathTypedAsItIsShownOpensTheFileAndKeepsItsBytes) {
    ASSERT_TRUE(m_strShown.contains(QChar(0xFFFD)));
    SetTestCmdArgs({m_dir.FilePath("lumvex")});
    for (bool bAnalyze : {true, false}) {
        SCOPED_TRACE(bAnalyze ? "Analyze" : "Open, cancelled");
        CTestLumvexDlg dlg;
        dlg.PathCombo().setEditText(m_strShown);
        if (bAnalyze)
            dlg.OnAnalyze();
        else
            dlg.OnOpen(); // the dialog answers nothing: the field's path loads
        EXPECT_TRUE(dlg.m_vecMessages.empty());
        EXPECT_TRUE(dlg.Document().Image().IsLoaded());
        EXPECT_EQ(QStringToPath(dlg.PathText()), m_strFile);
        ASSERT_EQ(dlg.m_listHistoryAdds.size(), 1);
        EXPECT_EQ(QStringToPath(dlg.m_listHistoryAdds[0]), m_strFile);
        EXPECT_EQ(dlg.StatusLine().text(),
                  QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!").arg(m_strShown));
    }
}

// The file dialog decodes names lossily; the open call still gets the bytes.
TEST_F(PathBytesTest, TheFileDialogsAnswerFindsTheFileItShows) {
    const std::string strAnswer = m_strShown.toStdString();
    ASSERT_NE(strAnswer, m_strFile);
    EXPECT_EQ(ResolveDisplayedPath(strAnswer), m_strFile);
}
} // namespace
