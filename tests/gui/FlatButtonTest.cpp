// The flat buttons of the main window and the About box, as they are painted:
// a frame all round, a face under the mouse and a focus mark.

#include "GuiTesting.h"

#include "qt/main/AboutDlg.h"
#include "qt/main/FlatButton.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Colours no style would pick, so every pixel says who painted it.
const QColor kFrame(255, 0, 0);
const QColor kHover(0, 0, 255);
const QColor kText(0, 0, 0);

// Window and Button get one green that differs from the frame, hover and text colours, so a plain
// face cannot pass for a hovered one. Child buttons inherit the palette set on their dialog, so
// one call per window is enough.
void UseTellingColours(QWidget& window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 160, 0));
    palette.setColor(QPalette::Button, QColor(0, 160, 0));
    palette.setColor(QPalette::Dark, kFrame);
    palette.setColor(QPalette::Midlight, kHover);
    palette.setColor(QPalette::ButtonText, kText);
    window.setPalette(palette);
}

// Pixels of the outermost ring that are not the frame's colour.
int GapsInFrame(const QImage& image) {
    int nGaps = 0;
    for (int x = 0; x < image.width(); ++x)
        nGaps += (image.pixelColor(x, 0) != kFrame) +
                 (image.pixelColor(x, image.height() - 1) != kFrame);
    // Starts at 1 and stops before the last row because the first loop has counted the four
    // corners. An 80 by 24 image gives 2 * 80 + 2 * 22 = 204 pixels, each looked at once.
    for (int y = 1; y + 1 < image.height(); ++y)
        nGaps +=
            (image.pixelColor(0, y) != kFrame) + (image.pixelColor(image.width() - 1, y) != kFrame);
    return nGaps;
}

// Text-coloured pixels on the row where the focus mark runs, left of the label.
int FocusMarkPixels(const QImage& image) {
    int nPixels = 0;
    // Starting at 3 skips the frame, and stopping at a quarter of the width keeps clear of the
    // label, which shares the colour. At a width of 80 this covers x = 3 to 19.
    for (int x = 3; x < image.width() / 4; ++x)
        nPixels += image.pixelColor(x, 3) == kText;
    return nPixels;
}

void ExpectVisibleButton(CFlatButton& button, QWidget& window) {
    SCOPED_TRACE(button.text().toStdString());
    EXPECT_TRUE(button.isFlat());
    // A shown window may already have given this button the focus, and its mark would then be
    // counted in the plain picture.
    button.clearFocus();
    const QImage plain = button.grab().toImage();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(GapsInFrame(plain), 0);
    EXPECT_EQ(FocusMarkPixels(plain), 0);
    EXPECT_NE(plain.pixelColor(2, 2), kHover);

    // Setting the attribute by hand stands in for a real pointer over the button. It is taken back
    // so that the focused picture below is painted without hover.
    button.setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), kHover);
    button.setAttribute(Qt::WA_UnderMouse, false);

    // A widget has the focus only while its window is active, so the window is activated before
    // setFocus.
    QApplication::setActiveWindow(&window);
    button.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button.hasFocus());
    const QImage focused = button.grab().toImage();
    EXPECT_GT(FocusMarkPixels(focused), 2);
    EXPECT_EQ(GapsInFrame(focused), 0);
}

TEST(FlatButtonTest, TheMainWindowsButtonsShowFrameHoverAndFocus) {
    CTestLumvexDlg dlg;
    UseTellingColours(dlg);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (QPushButton* pButton :
         {&dlg.OpenButton(), &dlg.AnalyzeButton(), &dlg.TaskManagerButton(), &dlg.AboutButton()}) {
        auto* pFlat = dynamic_cast<CFlatButton*>(pButton);
        ASSERT_NE(pFlat, nullptr);
        ExpectVisibleButton(*pFlat, dlg);
    }
}

TEST(FlatButtonTest, TheAboutBoxsAddressButtonsShowFrameHoverAndFocus) {
    CAboutDlg dlg;
    UseTellingColours(dlg);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (QPushButton* pButton : {&dlg.WebPageButton(), &dlg.MailButton()}) {
        auto* pFlat = dynamic_cast<CFlatButton*>(pButton);
        ASSERT_NE(pFlat, nullptr);
        ExpectVisibleButton(*pFlat, dlg);
    }
}

TEST(FlatButtonTest, APressedButtonLooksSunken) {
    CFlatButton button;
    UseTellingColours(button);
    button.setText(QStringLiteral("打开(&O)"));
    button.resize(80, 24);
    // This copy already holds the telling colours, so adding Mid and Shadow keeps them. Both new
    // colours differ from the frame and hover colours, so neither can be mistaken for the pressed
    // look.
    QPalette palette = button.palette();
    palette.setColor(QPalette::Mid, QColor(200, 200, 0));
    palette.setColor(QPalette::Shadow, QColor(90, 0, 90));
    button.setPalette(palette);
    button.setDown(true);
    const QImage pressed = button.grab().toImage();
    EXPECT_EQ(pressed.pixelColor(0, 0), QColor(90, 0, 90));
    EXPECT_EQ(pressed.pixelColor(2, 2), QColor(200, 200, 0));
}
} // namespace
