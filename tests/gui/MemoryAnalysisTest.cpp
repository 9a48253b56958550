// The task manager button end to end: the dialog's choice loaded as a file or
// copied out of the helper's memory, and every way a copy can fail.

#include "GuiTesting.h"
#include "LumvexVersion.h"
#include "TaskDlgTesting.h"
#include "app/ProductInfo.h"

#include "../core/FakeWineProcess.h"
#include "Fixtures.h"
#include "ProcessTesting.h"

#include "taskmgr/TaskRows.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Drives the task manager button with scripted clicks and checks the title, status line, tree,
// history and message boxes that follow. The fixture starts a helper process on hello.exe and
// first loads exports.dll, so each test begins with a window that already holds an image. A test
// stores a script in the window, the window hands it to the dialog it creates, and the script's
// clicks decide whether a file is loaded, memory is copied or nothing happens. Request builds the
// expected wording, so its format must match the window's text character for character.
QString Request(std::uint32_t dwProcessId, std::uint64_t qwBase, std::uint32_t dwSize,
                const QString& strName) {
    char szText[128];
    // The widths are minimums: base 0x400000 prints as 0x00400000, while a base above 32 bits
    // keeps all its digits. With the largest values the text stays near 80 bytes of UTF-8, so the
    // buffer cannot cut a character in half; the name, whose length is open, is appended outside
    // it.
    std::snprintf(szText, sizeof szText, "进程ID: %d, 地址: 0x%08llX, 大小:0x%08X, 模块名: ",
                  static_cast<int>(dwProcessId), static_cast<unsigned long long>(qwBase), dwSize);
    return QString::fromUtf8(szText) + strName;
}

// The main window whose task manager runs the test's script instead of the user.
class CTaskMainDlg : public CTestLumvexDlg {
public:
    // Must be set before the task manager is opened, because the dialog gets its copy when it is
    // created.
    std::function<void(CTestTaskDlg&)> m_fnScript;
    int m_nTaskDlgs = 0;

protected:
    // The count shows that one command opened one dialog, and that a cancelled dialog was really
    // opened.
    std::unique_ptr<CTaskDlg> CreateTaskDlg() override {
        ++m_nTaskDlgs;
        auto pDlg = std::make_unique<CTestTaskDlg>(this);
        pDlg->m_fnScript = m_fnScript;
        return pDlg;
    }
};

class MemoryAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_helper.IsReady());
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        // Something loaded and typed before, which a memory image must not touch.
        m_dlg.PathCombo().setEditText(QString::fromStdString(FixturePath("exports.dll")));
        m_dlg.OnAnalyze();
        ASSERT_TRUE(m_dlg.Document().Image().IsLoaded());
        m_dlg.m_listHistoryAdds.clear();
    }

    // A script that picks the helper's process, then runs the command on the
    // helper's row of the named list.
    std::function<void(CTestTaskDlg&)> Choose(bool bModuleList, const char* pszCommand) {
        // The script runs later, inside the dialog, and keeps the command as a bare pointer, so
        // callers must pass a string literal. A failed ASSERT leaves only the script; the test
        // itself goes on.
        return [this, bModuleList, pszCommand](CTestTaskDlg& dlg) {
            const int nProcess =
                FindModelRow(dlg.ProcessModel(), kProcessIdColumn, QString::number(m_helper.Pid()));
            ASSERT_GE(nProcess, 0);
            LeftClickList(dlg.ProcessView(), PointOnListRow(dlg.ProcessView(), nProcess));
            // Has to be in place before the right click, which asks for the menu choice.
            dlg.m_strMenuChoice = QString::fromUtf8(pszCommand);
            if (!bModuleList) {
                RightClickList(dlg.ProcessView(), PointOnListRow(dlg.ProcessView(), nProcess));
                return;
            }
            // Looked up only after the left click above, since the module list depends on the
            // picked process.
            const int nModule =
                FindModelRow(dlg.ModuleModel(), kModuleNameColumn, QStringLiteral("hello.exe"));
            ASSERT_GE(nModule, 0);
            RightClickList(dlg.ModuleView(), PointOnListRow(dlg.ModuleView(), nModule));
        };
    }

    // Takes the expected tree from a second window that loads the same file from disk, so a memory
    // copy and a file mapping are held to the same nodes. Compared are the top level and the
    // direct children of the two named groups, not deeper levels.
    void ExpectTreeOfHello() {
        CTestLumvexDlg fileDlg;
        fileDlg.LoadPeFile(QString::fromStdString(m_strHelloPath));
        EXPECT_EQ(ChildTexts(m_dlg.Tree()), ChildTexts(fileDlg.Tree()));
        for (const char* pszGroup : {"头部", "数据目录详细信息"}) {
            SCOPED_TRACE(pszGroup);
            const QModelIndex group = FindTreeNode(m_dlg.Tree(), {pszGroup});
            ASSERT_TRUE(group.isValid());
            EXPECT_EQ(ChildTexts(m_dlg.Tree(), group),
                      ChildTexts(fileDlg.Tree(), FindTreeNode(fileDlg.Tree(), {pszGroup})));
        }
    }

    const CFixtureFacts& m_hello = FixtureFacts("hello.exe");
    // Declared before the helper, which is started with this path: members are initialised in the
    // order of their declaration.
    std::string m_strHelloPath = RealPath(FixturePath("hello.exe"));
    // The patched value comes back as the text 0x7B81C0DE in the import table check, so the two
    // must be changed together.
    CFakeWineProcess m_helper{m_strHelloPath, {"--patch-iat", "7B81C0DE"}};
    CTaskMainDlg m_dlg;
};

TEST_F(MemoryAnalysisTest, AModuleCopyIsShownAndReportedWithoutTouchingTheHistory) {
    const QString strTyped = m_dlg.PathCombo().currentText();
    m_dlg.m_fnScript = Choose(true, "分析 内存镜像");
    QTest::mouseClick(&m_dlg.TaskManagerButton(), Qt::LeftButton);
    ASSERT_EQ(m_dlg.m_nTaskDlgs, 1);

    const QString strRequest =
        Request(m_helper.Pid(), m_helper.Base(), m_hello.m_dwSizeOfImage, "hello.exe");
    EXPECT_EQ(m_dlg.windowTitle(),
              QStringLiteral("Lumvex " LUMVEX_VERSION " [%1]").arg(strRequest));
    EXPECT_EQ(m_dlg.StatusLine().text(), strRequest + QStringLiteral("!!!!分析内存成功!!!!"));
    EXPECT_TRUE(m_dlg.m_vecMessages.empty());
    EXPECT_EQ(m_dlg.Document().Image().GetMode(), ImageMode::ProcessCopy);
    ExpectTreeOfHello();
    // The list stays empty until a node is clicked.
    EXPECT_EQ(m_dlg.FieldListModel().columnCount(), 0);
    EXPECT_TRUE(m_dlg.m_listHistoryAdds.isEmpty());
    EXPECT_EQ(m_dlg.PathCombo().currentText(), strTyped);
    EXPECT_EQ(m_dlg.PathText(), strTyped);

    // The copy's import address table is the process's: a filled slot has no name.
    m_dlg.m_strMenuChoice = QStringLiteral("查看 FirstThunk");
    const QModelIndex dll = m_dlg.Tree().Model().index(
        0, 0, FindTreeNode(m_dlg.Tree(), {"数据目录详细信息", "导入表"}));
    ASSERT_TRUE(dll.isValid());
    m_dlg.Tree().expand(dll.parent());
    m_dlg.Tree().scrollTo(dll);
    ClickTree(m_dlg.Tree(), PointOnRow(m_dlg.Tree(), dll), Qt::RightButton);
    ASSERT_GT(m_dlg.FieldListModel().rowCount(), 0);
    const QStringList listFirst = RowTexts(m_dlg.FieldListModel(), 0);
    EXPECT_EQ(listFirst.mid(2), QStringList({"0x7B81C0DE", "-", "-"}));
}

TEST_F(MemoryAnalysisTest, AProcessFileIsLoadedLikeTheAnalyzeButton) {
    m_dlg.m_fnScript = Choose(false, "分析 物理文件");
    m_dlg.OnTaskManager();
    const QString strPath = QString::fromStdString(m_strHelloPath);
    EXPECT_EQ(m_dlg.PathCombo().currentText(), strPath);
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("Lumvex " LUMVEX_VERSION " [%1]").arg(strPath));
    EXPECT_EQ(m_dlg.StatusLine().text(),
              QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!").arg(strPath));
    EXPECT_EQ(m_dlg.Document().Image().GetMode(), ImageMode::FileMapping);
    EXPECT_EQ(m_dlg.m_listHistoryAdds, QStringList{strPath});
    ExpectTreeOfHello();
}

TEST_F(MemoryAnalysisTest, EnterEndsInTheFailureBox) {
    m_dlg.m_fnScript = [this](CTestTaskDlg& dlg) {
        const int nProcess =
            FindModelRow(dlg.ProcessModel(), kProcessIdColumn, QString::number(m_helper.Pid()));
        ASSERT_GE(nProcess, 0);
        LeftClickList(dlg.ProcessView(), PointOnListRow(dlg.ProcessView(), nProcess));
        dlg.ProcessView().setFocus();
        QTest::keyClick(&dlg.ProcessView(), Qt::Key_Enter);
    };
    m_dlg.OnTaskManager();
    const QString strFailure =
        Request(m_helper.Pid(), 0, 0, QString()) + QStringLiteral("!!!!分析内存失败!!!!");
    ASSERT_EQ(m_dlg.m_vecMessages.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecMessages[0].m_strText, strFailure);
    // The program's name, as every box without a caption of its own.
    EXPECT_EQ(m_dlg.m_vecMessages[0].m_strCaption, QString::fromUtf8(product::kName));
    EXPECT_FALSE(m_dlg.m_vecMessages[0].m_strCaption.isEmpty());
    EXPECT_EQ(m_dlg.StatusLine().text(), strFailure);
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("Lumvex " LUMVEX_VERSION));
}

TEST_F(MemoryAnalysisTest, CancellingChangesNothing) {
    const QString strStatus = m_dlg.StatusLine().text();
    const QString strTitle = m_dlg.windowTitle();
    m_dlg.m_fnScript = [](CTestTaskDlg& dlg) {
        dlg.m_strMenuChoice.clear();
        RightClickList(dlg.ProcessView(), PointOnListRow(dlg.ProcessView(), 0));
        QTest::keyClick(&dlg.ProcessView(), Qt::Key_Escape);
    };
    m_dlg.OnTaskManager();
    EXPECT_EQ(m_dlg.m_nTaskDlgs, 1);
    EXPECT_EQ(m_dlg.StatusLine().text(), strStatus);
    EXPECT_EQ(m_dlg.windowTitle(), strTitle);
    EXPECT_EQ(m_dlg.Document().Image().GetMode(), ImageMode::FileMapping);
    EXPECT_GT(m_dlg.Tree().Model().rowCount(), 0);
    EXPECT_TRUE(m_dlg.m_vecMessages.empty());
}

TEST_F(MemoryAnalysisTest, EveryFailedCopyGivesTheSameBoxAndAnEmptyWindow) {
    const std::uint32_t dwSize = m_hello.m_dwSizeOfImage;
    const struct {
        const char* m_pszWhat;
        std::uint32_t m_dwProcessId;
        std::uint64_t m_qwBase;
        std::uint32_t m_dwSize;
    } cases[] = {
        {"process has exited", ExitedProcessId(), m_helper.Base(), dwSize},
        {"unreadable page after the image", m_helper.Pid(), m_helper.Base(), dwSize + 0x1000},
        {"readable bytes that are no image", m_helper.Pid(), m_helper.Base() + 0x1000, 0x1000},
        {"base 0", m_helper.Pid(), 0, dwSize},
        {"size 0", m_helper.Pid(), m_helper.Base(), 0},
        {"process id 0", 0, m_helper.Base(), dwSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        m_dlg.LoadPeFile(QString::fromStdString(m_strHelloPath));
        ASSERT_GT(m_dlg.Tree().Model().rowCount(), 0);
        m_dlg.m_vecMessages.clear();
        m_dlg.m_listHistoryAdds.clear();

        m_dlg.AnalyzeProcessMemory(c.m_dwProcessId, c.m_qwBase, c.m_dwSize, "hello.exe");
        const QString strFailure = Request(c.m_dwProcessId, c.m_qwBase, c.m_dwSize, "hello.exe") +
                                   QStringLiteral("!!!!分析内存失败!!!!");
        ASSERT_EQ(m_dlg.m_vecMessages.size(), 1u);
        EXPECT_EQ(m_dlg.m_vecMessages[0].m_strText, strFailure);
        EXPECT_EQ(m_dlg.StatusLine().text(), strFailure);
        EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("Lumvex " LUMVEX_VERSION));
        EXPECT_FALSE(m_dlg.Document().Image().IsLoaded());
        EXPECT_EQ(m_dlg.Tree().Model().rowCount(), 0);
        EXPECT_EQ(m_dlg.FieldListModel().columnCount(), 0);
        EXPECT_TRUE(m_dlg.m_listHistoryAdds.isEmpty());
    }
}
} // namespace
