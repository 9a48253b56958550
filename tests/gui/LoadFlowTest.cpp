// The load flow: Open, Analyze and what a load leaves behind.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "PeBuilder.h"
#include "TempFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QString Fixture(const char* pszName) {
    return QString::fromStdString(FixturePath(pszName));
}

// The status line and the message box are expected to carry this same text, so one helper serves
// both checks.
QString Failure(const QString& strPath) {
    return QStringLiteral("[文件路径 : %1] 路径不存在或不是标准得Pe文件!").arg(strPath);
}

QString Success(const QString& strPath) {
    return QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!").arg(strPath);
}

TEST(LoadFlowTest, FailedLoadAfterGoodOneLeavesNothingOfTheOldImage) {
    CTestLumvexDlg dlg;
    // A good load and a click on a node come first, so that tree, list and title each have
    // something to lose when the second load fails.
    dlg.LoadPeFile(Fixture("hello.exe"));
    ASSERT_GT(dlg.Tree().Model().rowCount(), 0);
    dlg.OnTreeClick(FindTreeNode(dlg.Tree(), {"头部", "DOS 头"}));
    ASSERT_EQ(dlg.FieldListModel().rowCount(), 19);

    // The file holds 512 times the letter A, so it has no MZ at its start although its name ends
    // in .exe. It must stay alive until the load has run.
    CTempFile notPe(ByteVector(512, 0x41), ".exe");
    const QString strBad = QString::fromStdString(notPe.Path());
    dlg.LoadPeFile(strBad);

    EXPECT_EQ(dlg.Tree().Model().rowCount(), 0);
    EXPECT_EQ(dlg.FieldListModel().rowCount(), 0);
    // The columns must go along with the rows; a cleared list that kept its old headers would fail
    // here.
    EXPECT_EQ(dlg.FieldListModel().columnCount(), 0);
    EXPECT_EQ(dlg.FieldListView().horizontalHeader()->count(), 0);
    EXPECT_FALSE(dlg.FieldList().GetImage().IsLoaded());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3"));
    EXPECT_EQ(dlg.StatusLine().text(), Failure(strBad));
    // One message for two loads: the good one must not have shown a box.
    ASSERT_EQ(dlg.m_vecMessages.size(), 1u);
    EXPECT_EQ(dlg.m_vecMessages[0].m_strText, Failure(strBad));
    EXPECT_EQ(dlg.m_vecMessages[0].m_strCaption, QStringLiteral("--->加载文件失败<---"));
    // Only the good load reaches the history.
    EXPECT_EQ(dlg.m_listHistoryAdds, QStringList{Fixture("hello.exe")});
}

TEST(LoadFlowTest, BrokenImagesAreRefusedWithTheSameMessage) {
    // Each of the first three images has one thing spoiled, so a refusal points at that one check.
    // The cut at 0x90 leaves 144 bytes, more than the 64 bytes of a DOS header, and the last case
    // has no bytes to read.
    const struct {
        const char* m_pszWhat;
        ByteVector m_bytes;
    } cases[] = {
        {"no MZ", CPeBuilder().SetDosMagic(0).Build()},
        {"no PE signature", CPeBuilder().SetNtSignature(0).Build()},
        {"headers cut off", CPeBuilder().Truncate(0x90).Build()},
        {"empty file", ByteVector{}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps the message count at one and leaves no state from the
        // case before.
        CTestLumvexDlg dlg;
        CTempFile file(c.m_bytes, ".dll");
        const QString strPath = QString::fromStdString(file.Path());
        dlg.LoadPeFile(strPath);
        ASSERT_EQ(dlg.m_vecMessages.size(), 1u) << c.m_pszWhat;
        EXPECT_EQ(dlg.m_vecMessages[0].m_strText, Failure(strPath)) << c.m_pszWhat;
        EXPECT_EQ(dlg.Tree().Model().rowCount(), 0) << c.m_pszWhat;
    }
}

TEST(LoadFlowTest, OpenLoadsTheChosenFile) {
    CTestLumvexDlg dlg;
    dlg.m_strFileToChoose = Fixture("ordinal.exe");
    dlg.OnOpen();
    EXPECT_EQ(dlg.m_nOpenDialogs, 1);
    EXPECT_EQ(dlg.PathCombo().currentText(), Fixture("ordinal.exe"));
    EXPECT_EQ(dlg.StatusLine().text(), Success(Fixture("ordinal.exe")));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Lumvex 0.9.3 [%1]").arg(Fixture("ordinal.exe")));
}

TEST(LoadFlowTest, OpenCancelledWithEmptyPathShowsFailure) {
    CTestLumvexDlg dlg;
    // Both the dialog's answer and the path field are empty here. The load still runs with the
    // empty path, so a cancel is answered with a failure message and not with silence.
    dlg.OnOpen();
    ASSERT_EQ(dlg.m_vecMessages.size(), 1u);
    EXPECT_EQ(dlg.m_vecMessages[0].m_strText,
              QStringLiteral("[文件路径 : ] 路径不存在或不是标准得Pe文件!"));
}

TEST(LoadFlowTest, OpenCancelledLoadsThePathFieldAgain) {
    CTestLumvexDlg dlg;
    // The text is put in the field without adding a list entry. A cancelled dialog leaves it
    // there, and that text is what gets loaded.
    dlg.PathCombo().setEditText(Fixture("hello.exe"));
    dlg.OnOpen();
    EXPECT_TRUE(dlg.m_vecMessages.empty());
    EXPECT_EQ(dlg.StatusLine().text(), Success(Fixture("hello.exe")));
}

TEST(LoadFlowTest, AnalyzeLoadsTheTypedPath) {
    CTestLumvexDlg dlg;
    dlg.show();
    dlg.PathCombo().lineEdit()->setFocus();
    QTest::keyClicks(dlg.PathCombo().lineEdit(), Fixture("norelocs.exe"));
    QTest::mouseClick(&dlg.AnalyzeButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.StatusLine().text(), Success(Fixture("norelocs.exe")));
    // The test dialog records the path and does not pass it on to the base class, so the record is
    // filled while the combo box stays empty.
    EXPECT_EQ(dlg.m_listHistoryAdds, QStringList{Fixture("norelocs.exe")});
    // Typing into the field adds nothing to the history list itself.
    EXPECT_EQ(dlg.PathCombo().count(), 0);
}

TEST(LoadFlowTest, ImageWithoutDirectoriesHasEmptyDetailsNode) {
    CTempFile file(CPeBuilder().Build(), ".exe");
    CTestLumvexDlg dlg;
    dlg.LoadPeFile(QString::fromStdString(file.Path()));
    CPeTreeCtrl& tree = dlg.Tree();
    ASSERT_EQ(ChildTexts(tree), (QStringList{"头部", "数据目录详细信息", "文件信息"}));
    EXPECT_EQ(ChildTexts(tree, FindTreeNode(tree, {"头部"})), (QStringList{"DOS 头", "NT 头"}));
    EXPECT_EQ(ChildTexts(tree, FindTreeNode(tree, {"头部", "NT 头"})),
              (QStringList{"文件头", "可选文件头"}));
    EXPECT_EQ(ChildTexts(tree, FindTreeNode(tree, {"头部", "NT 头", "可选文件头"})),
              QStringList{"数据目录"});
    EXPECT_TRUE(ChildTexts(tree, FindTreeNode(tree, {"数据目录详细信息"})).isEmpty());
}

// Which names of a directory the open dialog lists, with the filter chosen.
QStringList ListedNames(QFileDialog& dlg) {
    // The name belongs to the list inside Qt's own file dialog, so nothing is found while a native
    // dialog is used. The empty result then fails the comparison in the caller.
    auto* pView = dlg.findChild<QListView*>(QStringLiteral("listView"));
    if (pView == nullptr)
        return {};
    QAbstractItemModel* pModel = pView->model();
    QStringList listNames;
    for (int nRow = 0; nRow < pModel->rowCount(pView->rootIndex()); ++nRow) {
        QModelIndex index = pModel->index(nRow, 0, pView->rootIndex());
        // The file system model can keep entries that the name filter rejects and merely disable
        // them, so disabled rows are left out.
        if (pModel->flags(index) & Qt::ItemIsEnabled)
            listNames.append(index.data().toString());
    }
    // Sorting makes the result independent of the order in which the view lists files.
    listNames.sort();
    return listNames;
}

TEST(OpenFileDialogTest, FiltersShowTheirNamesAndMatchAsWritten) {
    CTempDir dir;
    // "setupexe" has no dot yet is expected under the first filter, while "c.txt" and "noext"
    // appear just under the second. This pins down how the patterns match, with and without a dot.
    for (const char* pszName : {"a.exe", "setupexe", "b.dll", "c.txt", "noext"})
        dir.WriteFile(pszName, ByteVector{0});

    QFileDialog dlg;
    // Set before anything else, because the widgets looked up below exist only in Qt's own dialog.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    ConfigureOpenFileDialog(dlg);
    dlg.setDirectory(QString::fromStdString(dir.Path()));

    auto* pTypes = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(pTypes, nullptr);
    ASSERT_EQ(pTypes->count(), 2);
    EXPECT_EQ(pTypes->itemText(0), QStringLiteral("PeFile(*.exe;*.dll)"));
    EXPECT_EQ(pTypes->itemText(1), QStringLiteral("All File(*.*)"));

    const QStringList listPe{"a.exe", "b.dll", "setupexe"};
    // The directory is read in the background, so the list may be empty or partial at first. The
    // check is repeated until it holds or the time runs out, and a failure prints the names seen
    // last.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(dlg) == listPe; }))
        << ListedNames(dlg).join(',').toStdString();

    // Index 1 is the filter for all files. The same directory must now show five names where it
    // showed three, again after a wait.
    dlg.selectNameFilter(dlg.nameFilters().at(1));
    const QStringList listAll{"a.exe", "b.dll", "c.txt", "noext", "setupexe"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(dlg) == listAll; }))
        << ListedNames(dlg).join(',').toStdString();
}
} // namespace
