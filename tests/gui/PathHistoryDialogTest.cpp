// The path history in the main window: restored at start, kept newest first in
// the combo box, written on close and not on Escape.

#include "Fixtures.h"
#include "GuiTesting.h"
#include "LumvexVersion.h"
#include "SettingsTestFiles.h"
#include "TempFile.h"
#include "qt/main/LumvexDlg.h"

#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {
// The real history hooks; only the message box is replaced.
class CHistoryDlg : public CLumvexDlg {
public:
    // Counts failures: a load that works shows no box, one that fails adds one.
    int m_nMessages = 0;

protected:
    // Keeps a modal box from waiting for a user during the test.
    void ShowMessageBox(const QString&, const QString&) override { ++m_nMessages; }
};

// Reads the entries from top to bottom, which is the order newest first that the tests compare.
QStringList ComboEntries(CLumvexDlg& dlg) {
    QStringList listEntries;
    for (int i = 0; i < dlg.PathCombo().count(); ++i)
        listEntries.append(dlg.PathCombo().itemText(i));
    return listEntries;
}

// Gives each test its own program directory and its own user configuration directory, so no
// history passes between tests or into the real one.
class PathHistoryDialog : public testing::Test {
protected:
    void SetUp() override {
        // Two loadable files of their own names in the program's directory.
        for (const std::string& strPath : {m_strFirst, m_strSecond})
            std::filesystem::copy_file(FixturePath("hello.exe"), strPath);
        // The program's path decides where Config.ini is looked for, so this must be set before a
        // window is initialised.
        SetTestCmdArgs({m_dir.FilePath("lumvex")});
    }
    // The arguments are shared by the whole test program and would otherwise reach later tests.
    void TearDown() override { SetTestCmdArgs({}); }

    QString Q(const std::string& strPath) { return QString::fromStdString(strPath); }

    // Declared first because the initialisers below build their paths from it.
    CTempDir m_dir;
    std::string m_strConfig = m_dir.FilePath("Config.ini");
    std::string m_strFirst = m_dir.FilePath("first.exe");
    std::string m_strSecond = m_dir.FilePath("第二.exe");
    CScopedEnv m_configHome{"XDG_CONFIG_HOME", m_dir.FilePath("user-config")};
};
} // namespace

TEST_F(PathHistoryDialog, LoadsGoFirstAndCloseWritesThemForTheNextStart) {
    {
        CHistoryDlg dlg;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.PathCombo().count(), 0);

        dlg.LoadPeFile(Q(m_strFirst));
        dlg.LoadPeFile(Q(m_strSecond));
        dlg.LoadPeFile(Q(m_dir.FilePath("missing.exe"))); // a failed load adds nothing
        EXPECT_EQ(dlg.m_nMessages, 1);
        dlg.LoadPeFile(Q(m_strFirst));
        EXPECT_EQ(ComboEntries(dlg), (QStringList{Q(m_strFirst), Q(m_strSecond)}));
        EXPECT_EQ(dlg.PathCombo().currentText(), Q(m_strFirst));
        EXPECT_EQ(dlg.PathText(), Q(m_strFirst));

        dlg.show();
        EXPECT_TRUE(dlg.close());
    }
    EXPECT_EQ(ReadTextFile(m_strConfig), "[Information]\n"
                                         "Product=Lumvex\n"
                                         "Edition=" LUMVEX_VERSION "\n"
                                         "Company=Quenmark 作品\n"
                                         "[FilePath]\n"
                                         "Path_1=" +
                                             m_strFirst +
                                             "\n"
                                             "Path_2=" +
                                             m_strSecond + "\n");

    CHistoryDlg next;
    next.OnInitDialog();
    EXPECT_EQ(ComboEntries(next), (QStringList{Q(m_strFirst), Q(m_strSecond)}));
    EXPECT_EQ(next.PathCombo().currentText(), Q(m_strFirst));
    // Picking an entry and analysing it moves it to the top.
    next.PathCombo().setCurrentIndex(1);
    next.OnAnalyze();
    EXPECT_EQ(ComboEntries(next), (QStringList{Q(m_strSecond), Q(m_strFirst)}));
    EXPECT_EQ(next.PathCombo().currentText(), Q(m_strSecond));
}

// Paths of 345 bytes, and the longest one the system opens, load and so are
// restored: one limit for loading, writing and reading the history.
TEST_F(PathHistoryDialog, EveryPathThatLoadsIsRestoredAtTheNextStart) {
    // Makes a loadable file whose full path has exactly nLength bytes. With a 20-byte directory
    // and 345, one turn of the loop gives 221; the last directory then takes 345 - 221 - 1 - 10 =
    // 113 letters, and "/hello.exe" adds the final 10. The subtraction is unsigned, so nLength
    // must exceed the directory's length by more than 11.
    const auto makeFileAt = [this](std::size_t nLength) {
        std::string strPath = m_dir.Path();
        // Directories of 200 bytes, then a last one that makes up the length.
        while (nLength - strPath.size() > 250)
            strPath += "/" + std::string(200, 'd');
        strPath += "/" + std::string(nLength - strPath.size() - 1 - 10, 'n');
        std::filesystem::create_directories(strPath);
        strPath += "/hello.exe";
        std::filesystem::copy_file(FixturePath("hello.exe"), strPath);
        return strPath;
    };
    const std::string strLong = makeFileAt(345);
    // PATH_MAX counts the terminating null, so the longest usable path is one byte shorter.
    const std::string strLongest = makeFileAt(PATH_MAX - 1);
    ASSERT_EQ(strLong.size(), 345u);
    ASSERT_EQ(strLongest.size(), static_cast<std::size_t>(PATH_MAX - 1));
    // The reverse of the loading order below, since each load goes to the top.
    const QStringList listLoaded{Q(strLongest), Q(strLong), Q(m_strFirst)};
    {
        CHistoryDlg dlg;
        dlg.OnInitDialog();
        for (const QString& strPath : {Q(m_strFirst), Q(strLong), Q(strLongest)})
            dlg.LoadPeFile(strPath);
        EXPECT_EQ(dlg.m_nMessages, 0);
        EXPECT_EQ(ComboEntries(dlg), listLoaded);
        dlg.show();
        EXPECT_TRUE(dlg.close());
    }
    // The first round reads what the loading window wrote; the second reads what a window wrote
    // that had only restored it. A path lost on writing back would show in round 1.
    for (int nStart = 0; nStart < 2; ++nStart) {
        SCOPED_TRACE(nStart);
        CHistoryDlg dlg;
        dlg.OnInitDialog();
        EXPECT_EQ(ComboEntries(dlg), listLoaded);
        dlg.show();
        EXPECT_TRUE(dlg.close());
    }
}

TEST_F(PathHistoryDialog, EscapeEndsWithoutWriting) {
    // Holds only the second path and no [Information] section, so any write on Escape would change
    // the text.
    const std::string strOld = "[FilePath]\nPath_1=" + m_strSecond + "\n";
    WriteTextFile(m_strConfig, strOld);
    CHistoryDlg dlg;
    dlg.OnInitDialog();
    dlg.LoadPeFile(Q(m_strFirst));
    // Makes sure there is an unsaved change before Escape is pressed.
    ASSERT_EQ(ComboEntries(dlg), (QStringList{Q(m_strFirst), Q(m_strSecond)}));

    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ReadTextFile(m_strConfig), strOld);
}

TEST_F(PathHistoryDialog, CommandLineFileGoesFirstWhateverTheHistoryHolds) {
    WriteTextFile(m_strConfig,
                  "[FilePath]\nPath_1=" + m_strFirst + "\nPath_2=" + m_strSecond + "\n");
    SetTestCmdArgs({m_dir.FilePath("lumvex"), m_strSecond});
    CHistoryDlg dlg;
    dlg.OnInitDialog();
    // The file named on the command line was already second in the history; it moves up and is not
    // doubled.
    EXPECT_EQ(ComboEntries(dlg), (QStringList{Q(m_strSecond), Q(m_strFirst)}));
    EXPECT_EQ(dlg.PathCombo().currentText(), Q(m_strSecond));
}

TEST_F(PathHistoryDialog, UnwritableProgramDirectoryKeepsTheHistoryForTheUser) {
    // No file can be made below a regular file, whoever runs the test.
    WriteTextFile(m_dir.FilePath("plain"), "");
    SetTestCmdArgs({m_dir.FilePath("plain") + "/bin/lumvex"});
    {
        CHistoryDlg dlg;
        dlg.OnInitDialog();
        dlg.LoadPeFile(Q(m_strFirst));
        dlg.show();
        EXPECT_TRUE(dlg.close());
    }
    EXPECT_EQ(ReadTextFile(m_dir.FilePath("user-config") + "/Lumvex/Config.ini"),
              "[Information]\nProduct=Lumvex\nEdition=" LUMVEX_VERSION "\nCompany=Quenmark 作品\n"
              "[FilePath]\nPath_1=" +
                  m_strFirst + "\n");

    CHistoryDlg next;
    next.OnInitDialog();
    EXPECT_EQ(ComboEntries(next), QStringList{Q(m_strFirst)});
}
