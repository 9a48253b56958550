// The main window's keys, its closing, its fixed layout and its buttons.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "qt/listctrl/DialogUnits.h"
#include "qt/main/MainDlgLayout.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
        m_dlg.OnTreeClick(FindTreeNode(m_dlg.Tree(), {"头部", "DOS 头"}));
        // The DOS header has 19 fields when each reserved array counts as one. A fatal failure
        // here keeps the test body from running without its baseline.
        ASSERT_EQ(m_dlg.FieldListModel().rowCount(), 19);
    }

    CTestLumvexDlg m_dlg;
};

TEST_F(DialogTest, EnterDoesNothingAnywhere) {
    QLineEdit* pPathEdit = m_dlg.PathCombo().lineEdit();
    pPathEdit->setFocus();
    pPathEdit->selectAll();
    // Typing over the selection leaves a loadable path in the edit, so an Enter that did trigger a
    // load would change the status line.
    QTest::keyClicks(pPathEdit, QString::fromStdString(FixturePath("exports.dll")));
    const QString strStatus = m_dlg.StatusLine().text();

    QWidget* targets[] = {pPathEdit,
                          &m_dlg.OpenButton(),
                          &m_dlg.AnalyzeButton(),
                          &m_dlg.AboutButton(),
                          &m_dlg.TaskManagerButton(),
                          &m_dlg.Tree(),
                          &m_dlg.FieldListView(),
                          &m_dlg.StatusLine(),
                          &m_dlg};
    for (QWidget* pTarget : targets) {
        pTarget->setFocus();
        // Return is the main key and Enter the keypad's; Qt reports them as different keys, so
        // both are tried.
        for (Qt::Key eKey : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(pTarget, eKey);
    }
    EXPECT_TRUE(m_dlg.isVisible());
    // Zero is also QDialog::Rejected, so this rules out only an accept; a reject shows in the
    // visibility check above.
    EXPECT_EQ(m_dlg.result(), 0);
    EXPECT_EQ(m_dlg.m_nOpenDialogs, 0);
    EXPECT_EQ(m_dlg.m_nAboutBoxes, 0);
    EXPECT_TRUE(m_dlg.m_vecMessages.empty());
    // Nothing was loaded and nothing went into the combo box's list.
    EXPECT_EQ(m_dlg.StatusLine().text(), strStatus);
    EXPECT_EQ(m_dlg.PathCombo().count(), 0);
    EXPECT_EQ(m_dlg.FieldListModel().rowCount(), 19);
}

TEST_F(DialogTest, EscapeClosesWithoutSavingHistory) {
    m_dlg.Tree().setFocus();
    // The key goes to the tree, so it has to pass from a focused child up to the dialog.
    QTest::keyClick(&m_dlg.Tree(), Qt::Key_Escape);
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.result(), QDialog::Rejected);
    EXPECT_EQ(m_dlg.m_nHistorySaves, 0);
}

TEST_F(DialogTest, CloseBoxSavesHistoryOnce) {
    EXPECT_TRUE(m_dlg.close());
    EXPECT_FALSE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.m_nHistorySaves, 1);
}

TEST_F(DialogTest, MnemonicsPressTheirButtons) {
    // Shortcuts reach only the active window.
    m_dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
    // This changes only the text. The status line still names hello.exe until Alt+C loads the new
    // path, so the wait below cannot succeed early.
    m_dlg.PathCombo().setEditText(QString::fromStdString(FixturePath("ordinal.exe")));
    const QString strLoaded = QStringLiteral("[文件路径 : %1]  !!!!加载成功!!!!")
                                  .arg(QString::fromStdString(FixturePath("ordinal.exe")));
    // A mnemonic presses its button with a short animation, so the click comes later.
    QTest::keyClick(&m_dlg, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dlg.StatusLine().text() == strLoaded; }));
    QTest::keyClick(&m_dlg, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dlg.m_nAboutBoxes == 1; }));
    QTest::keyClick(&m_dlg, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dlg.m_nOpenDialogs == 1; }));
}

TEST_F(DialogTest, ButtonTextsAndNoDefaultButton) {
    const struct {
        QPushButton* m_pButton;
        const char* m_pszText;
    } cases[] = {{&m_dlg.OpenButton(), "打开(&O)"},
                 {&m_dlg.AnalyzeButton(), "分析(&C)"},
                 {&m_dlg.TaskManagerButton(), "任务管理器(&R)"},
                 {&m_dlg.AboutButton(), "关于(&A)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.m_pButton->text(), QString::fromUtf8(c.m_pszText));
        EXPECT_FALSE(c.m_pButton->isDefault()) << c.m_pszText;
        // Qt makes push buttons inside a dialog auto-default unless told otherwise, and Enter
        // would then press the focused one.
        EXPECT_FALSE(c.m_pButton->autoDefault()) << c.m_pszText;
    }
    EXPECT_TRUE(m_dlg.StatusLine().isReadOnly());
}

TEST_F(DialogTest, ControlsSitAtTheirTemplatePlacesAndStayThere) {
    const DialogBaseUnits base = MeasureDialogBaseUnits(m_dlg.font());
    const struct {
        QWidget* m_pWidget;
        DialogRect m_rc;
    } cases[] = {{&m_dlg.OpenButton(), kOpenButtonRect},
                 {&m_dlg.AnalyzeButton(), kAnalyzeButtonRect},
                 {&m_dlg.TaskManagerButton(), kTaskManagerButtonRect},
                 {&m_dlg.AboutButton(), kAboutButtonRect},
                 {&m_dlg.Tree(), kTreeRect},
                 {&m_dlg.FieldListView(), kListRect},
                 {&m_dlg.StatusLine(), kStatusRect}};
    for (const auto& c : cases)
        EXPECT_EQ(c.m_pWidget->geometry(), DialogRectToPixels(c.m_rc, base))
            << c.m_pWidget->metaObject()->className();
    const QRect rcCombo = m_dlg.PathCombo().geometry();
    EXPECT_EQ(rcCombo.left(), DialogUnitsToPixelsX(kPathComboRect.m_nLeft, base));
    // The width is the rounded right edge less the rounded left edge, not a width rounded by
    // itself. The combo box's top and height are left unchecked.
    EXPECT_EQ(rcCombo.width(),
              DialogUnitsToPixelsX(kPathComboRect.m_nLeft + kPathComboRect.m_nWidth, base) -
                  rcCombo.left());

    const QSize size = m_dlg.size();
    EXPECT_EQ(size, QSize(DialogUnitsToPixelsX(kDialogWidthUnits, base),
                          DialogUnitsToPixelsY(kDialogHeightUnits, base)));
    // Equal minimum and maximum sizes are what make the window fixed.
    EXPECT_EQ(m_dlg.minimumSize(), m_dlg.maximumSize());
    // Whatever size the window manager forces on the window, nothing moves.
    const QRect rcList = m_dlg.FieldListView().geometry();
    const QRect rcStatus = m_dlg.StatusLine().geometry();
    m_dlg.showMaximized();
    // Runs the event loop so that a resize from the window manager arrives before the geometry is
    // compared.
    QTest::qWait(20);
    EXPECT_EQ(m_dlg.FieldListView().geometry(), rcList);
    EXPECT_EQ(m_dlg.StatusLine().geometry(), rcStatus);
}

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// With base 7 by 15, 2 units across give 3.5 and become 4, and -2 give -3.5 and become -4, so
// halves round away from zero.
TEST(DialogUnitsTest, UnitsConvertWithRounding) {
    const DialogBaseUnits base{7, 15};
    const struct {
        int m_nUnits;
        int m_nPixelsX;
        int m_nPixelsY;
    } cases[] = {{0, 0, 0},   {4, 7, 8},       {2, 4, 4},   {1, 2, 2},
                 {7, 12, 13}, {515, 901, 966}, {-2, -4, -4}};
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.m_nUnits, base), c.m_nPixelsX) << c.m_nUnits;
        EXPECT_EQ(DialogUnitsToPixelsY(c.m_nUnits, base), c.m_nPixelsY) << c.m_nUnits;
    }
}

TEST(DialogUnitsTest, AdjacentRectanglesShareTheirEdge) {
    const DialogBaseUnits base{7, 15};
    // 7 + 101 = 108 and 108 + 5 = 113: the tree ends where the gap to the list begins.
    const QRect rcTree = DialogRectToPixels({7, 26, 101, 242}, base);
    const QRect rcGap = DialogRectToPixels({108, 26, 5, 242}, base);
    // Left plus width is used because QRect::right() lies one pixel short of the edge. Both sides
    // come to 189, from 108 * 7 / 4.
    EXPECT_EQ(rcTree.left() + rcTree.width(), rcGap.left());
    // The top is 26 * 15 / 8 = 48.75, so 49; the bottom is 268 * 15 / 8 = 502.5, so 503; the
    // height is their difference, 454.
    EXPECT_EQ(rcTree, QRect(12, 49, 177, 454));
}
} // namespace
