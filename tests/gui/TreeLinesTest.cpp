// The structure tree as it is painted: lines join every node to its parent
// and its siblings, also at the root, and nodes with children have a button.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "views/TreeBranchLayout.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {
const QColor kLine(255, 0, 0);
const QColor kSign(0, 0, 255);

class TreeLinesTest : public testing::Test {
protected:
    void SetUp() override {
        QPalette palette = m_dlg.Tree().palette();
        palette.setColor(QPalette::Mid, kLine);
        palette.setColor(QPalette::Text, kSign);
        m_dlg.Tree().setPalette(palette);
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_dlg.LoadPeFile(QString::fromStdString(FixturePath("hello.exe")));
        m_image = m_dlg.Tree().viewport()->grab().toImage();
        ASSERT_FALSE(m_image.isNull());
    }
    QRect RowRect(std::initializer_list<const char*> path) {
        return m_dlg.Tree().visualRect(FindTreeNode(m_dlg.Tree(), path));
    }
    int LinePixelsInColumn(int x, int yFrom, int yTo) {
        int nPixels = 0;
        for (int y = yFrom; y <= yTo; ++y)
            nPixels += m_image.pixelColor(x, y) == kLine;
        return nPixels;
    }
    int LinePixelsInRow(int y, int xFrom, int xTo) {
        int nPixels = 0;
        for (int x = xFrom; x <= xTo; ++x)
            nPixels += m_image.pixelColor(x, y) == kLine;
        return nPixels;
    }

    CTestLumvexDlg m_dlg;
    QImage m_image;
};

TEST_F(TreeLinesTest, TheRootsAreJoinedByALineInTheirOwnColumn) {
    const int nIndent = m_dlg.Tree().indentation();
    const int yFirst = RowRect({"头部"}).center().y();
    const int ySecond = RowRect({"数据目录详细信息"}).center().y();
    ASSERT_GT(ySecond - yFirst, 4 * nIndent / 2);
    // Dotted: every other pixel of the way, buttons left out.
    const int nPixels = LinePixelsInColumn(nIndent / 2, yFirst, ySecond);
    EXPECT_GT(nPixels, (ySecond - yFirst - 2 * kTreeButtonSize) / 2 - 2);
    // Nothing above the first root.
    EXPECT_EQ(LinePixelsInColumn(nIndent / 2, 0, RowRect({"头部"}).top() - 1), 0);
}

TEST_F(TreeLinesTest, AChildIsJoinedToItsParentAndItsTextByConnectors) {
    const int nIndent = m_dlg.Tree().indentation();
    const QRect rcDos = RowRect({"头部", "DOS 头"});
    const int yMiddle = rcDos.top() + rcDos.height() / 2;
    EXPECT_GE(LinePixelsInRow(yMiddle, nIndent + nIndent / 2, 2 * nIndent - 1), nIndent / 4 - 1);
    EXPECT_GE(LinePixelsInColumn(nIndent + nIndent / 2, rcDos.top(), rcDos.bottom()),
              rcDos.height() / 2 - 1);
    // The root's line passes the child on its way to the next root.
    EXPECT_GE(LinePixelsInColumn(nIndent / 2, rcDos.top(), rcDos.bottom()), rcDos.height() / 2 - 1);
}

TEST_F(TreeLinesTest, AnOpenNodeShowsMinusAndAClosedOnePlus) {
    const int nIndent = m_dlg.Tree().indentation();
    auto signPixels = [&](const QRect& rcRow, int nColumn) {
        int nPixels = 0;
        const int xCentre = nColumn * nIndent + nIndent / 2;
        const int yCentre = rcRow.top() + rcRow.height() / 2;
        for (int y = yCentre - 3; y <= yCentre + 3; ++y)
            nPixels += m_image.pixelColor(xCentre, y) == kSign;
        return nPixels;
    };
    // The minus crosses the centre column once, the plus along its length.
    EXPECT_EQ(signPixels(RowRect({"头部"}), 0), 1);
    EXPECT_GT(signPixels(RowRect({"数据目录详细信息", "导入表"}), 1), 3);
}
} // namespace
