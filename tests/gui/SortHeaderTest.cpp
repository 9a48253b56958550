// Heading clicks on a real header: the sort orders they give, the header's
// sort state and the triangle as it is painted, pixel by pixel.

#include "GuiTesting.h"

#include "Fixtures.h"
#include "listctrl/HeaderColours.h"
#include "listctrl/HeaderLinePixels.h"
#include "listctrl/SortHeaderGeometry.h"
#include "qt/listctrl/SortHeaderCtrl.h"
#include "qt/listctrl/SortListModel.h"
#include "qt/listctrl/SortListView.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace {
// Colours no style would pick, so every pixel says who painted it.
const QColor kFace(0, 160, 0);
const QColor kLight(255, 0, 0);
const QColor kDark(0, 0, 255);
const QColor kText(0, 0, 0);

// The pixels of one header item that the triangle's pens and the label left.
struct CItemPixels {
    std::set<std::pair<int, int>> m_setLight;
    std::set<std::pair<int, int>> m_setDark;
    QRect m_rcText; // bounding box of pixels of neither the face nor a pen
    int m_nFacePixels = 0;
};

CItemPixels ScanItem(const QImage& image, const QRect& rcItem) {
    CItemPixels pixels;
    for (int y = rcItem.top(); y <= rcItem.bottom(); ++y) {
        for (int x = rcItem.left(); x <= rcItem.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color == kLight)
                pixels.m_setLight.insert({x, y});
            else if (color == kDark)
                pixels.m_setDark.insert({x, y});
            else if (color == kFace)
                ++pixels.m_nFacePixels;
            else
                pixels.m_rcText |= QRect(x, y, 1, 1);
        }
    }
    return pixels;
}

// Pixel count of the topmost and of the bottommost row the pens painted: an
// upward triangle has its point on top, a downward one its base.
std::pair<int, int> TopAndBottomRowWidths(const CItemPixels& pixels) {
    std::set<std::pair<int, int>> setAll = pixels.m_setLight;
    setAll.insert(pixels.m_setDark.begin(), pixels.m_setDark.end());
    if (setAll.empty())
        return {0, 0};
    int nTop = INT_MAX;
    int nBottom = INT_MIN;
    for (const auto& [x, y] : setAll) {
        nTop = std::min(nTop, y);
        nBottom = std::max(nBottom, y);
    }
    int nTopWidth = 0;
    int nBottomWidth = 0;
    for (const auto& [x, y] : setAll) {
        nTopWidth += y == nTop;
        nBottomWidth += y == nBottom;
    }
    return {nTopWidth, nBottomWidth};
}

using Tester = QAbstractItemModelTester;

class SortHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.SetColumnSpec("名字, 100; 数, 80; 日期, 110;");
        m_list.AddRow({"beta", "10", "15/03/2010"});
        m_list.AddRow({"alpha", "9", "01/01/2010"});
        m_list.AddRow({"gamma", "100", "02/04/2010"});
        m_list.AddRow({"delta", "9.5", "31/12/2009"});
        m_view.SetListModel(&m_model);
        QPalette palette = Header().palette();
        palette.setColor(QPalette::Button, kFace);
        palette.setColor(QPalette::Light, kLight);
        palette.setColor(QPalette::Dark, kDark);
        palette.setColor(QPalette::ButtonText, kText);
        Header().setPalette(palette);
        m_view.resize(420, 200);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QHeaderView& Header() { return *m_view.horizontalHeader(); }
    QPoint ItemCenter(int nColumn) {
        return QPoint(Header().sectionViewportPosition(nColumn) + Header().sectionSize(nColumn) / 2,
                      Header().viewport()->height() / 2);
    }
    void ClickHeading(int nColumn) {
        QTest::mouseClick(Header().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(nColumn));
    }
    // The rectangle the header paints the item into.
    QRect ItemRect(int nColumn) {
        return QRect(Header().sectionViewportPosition(nColumn), 0, Header().sectionSize(nColumn),
                     Header().viewport()->height());
    }
    CItemPixels PaintItem(int nColumn) {
        const QImage image = Header().viewport()->grab().toImage();
        EXPECT_EQ(image.size(), Header().viewport()->size());
        return ScanItem(image, ItemRect(nColumn));
    }
    // Whether the face colour fills the item's last pixel column, as it does
    // when the header draws the item itself (a style draws a separator there).
    bool EndsInFace(int nColumn) {
        const QImage image = Header().viewport()->grab().toImage();
        const QRect rcItem = ItemRect(nColumn);
        for (int y = rcItem.top(); y <= rcItem.bottom(); ++y)
            if (image.pixelColor(rcItem.right(), y) != kFace)
                return false;
        return true;
    }
    QStringList ColumnTexts(int nColumn) {
        QStringList listTexts;
        for (int nRow = 0; nRow < m_model.rowCount(); ++nRow)
            listTexts.append(m_model.index(nRow, nColumn).data().toString());
        return listTexts;
    }
    void ExpectTriangle(int nColumn, bool bUp) {
        const CItemPixels pixels = PaintItem(nColumn);
        ASSERT_FALSE(pixels.m_setLight.empty());
        ASSERT_FALSE(pixels.m_setDark.empty());
        const auto [nTopWidth, nBottomWidth] = TopAndBottomRowWidths(pixels);
        if (bUp)
            EXPECT_LT(nTopWidth, nBottomWidth) << "column " << nColumn << " should point up";
        else
            EXPECT_GT(nTopWidth, nBottomWidth) << "column " << nColumn << " should point down";
        // At the item's right end, in its last quarter of the height times four.
        const QRect rcItem = ItemRect(nColumn);
        const int d = rcItem.height() / 4;
        for (const auto& [x, y] : pixels.m_setLight)
            EXPECT_GE(x, rcItem.right() + 1 - 3 * d - 2);
    }

    CSortListCtrl m_list;
    CSortListModel m_model{m_list};
    // Any inconsistent model signal during the clicks aborts the test.
    Tester m_tester{&m_model, Tester::FailureReportingMode::Fatal};
    CSortListView m_view;
};

TEST_F(SortHeaderTest, TheListViewHasTheSortHeader) {
    EXPECT_NE(dynamic_cast<CSortHeaderCtrl*>(&Header()), nullptr);
    EXPECT_FALSE(Header().isSortIndicatorShown());
}

TEST_F(SortHeaderTest, ClicksOnOneColumnToggleTheDirectionAndTheTriangle) {
    const struct {
        bool m_bAscending;
        QStringList m_listNumbers;
    } steps[] = {{true, {"9", "9.5", "10", "100"}},
                 {false, {"100", "10", "9.5", "9"}},
                 {true, {"9", "9.5", "10", "100"}}};
    for (const auto& step : steps) {
        ClickHeading(1);
        EXPECT_EQ(ColumnTexts(1), step.m_listNumbers);
        EXPECT_EQ(m_list.HeaderState().SortColumn(), 1);
        EXPECT_EQ(m_list.HeaderState().IsSortAscending(), step.m_bAscending);
        ExpectTriangle(1, step.m_bAscending);
    }
}

// However quick the clicks, each one sorts: a double-click is two of them.
TEST_F(SortHeaderTest, TwoQuickClicksSortTwice) {
    // As the window system delivers two quick clicks: the second press comes
    // as a double-click.
    const auto doubleClick = [this](const QPoint& pt) {
        QTest::mouseClick(Header().viewport(), Qt::LeftButton, Qt::NoModifier, pt);
        QTest::mouseDClick(Header().viewport(), Qt::LeftButton, Qt::NoModifier, pt);
        QTest::mouseRelease(Header().viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    };
    doubleClick(ItemCenter(1));
    EXPECT_EQ(ColumnTexts(1), (QStringList{"100", "10", "9.5", "9"}));
    EXPECT_FALSE(m_list.IsSortAscending());
    ExpectTriangle(1, false);
    doubleClick(ItemCenter(1));
    ClickHeading(1);
    EXPECT_EQ(ColumnTexts(1), (QStringList{"9", "9.5", "10", "100"}));
    EXPECT_TRUE(m_list.IsSortAscending());

    // The second press of a double-click on a divider sorts nothing.
    const QPoint ptDivider(Header().sectionViewportPosition(2) - 1, ItemCenter(1).y());
    QTest::mouseDClick(Header().viewport(), Qt::LeftButton, Qt::NoModifier, ptDivider);
    QTest::mouseRelease(Header().viewport(), Qt::LeftButton, Qt::NoModifier, ptDivider);
    EXPECT_EQ(m_list.SortColumn(), 1);
    EXPECT_TRUE(m_list.IsSortAscending());
}

TEST_F(SortHeaderTest, AnotherColumnStartsAscendingAndTheOldOneLosesOnlyItsTriangle) {
    ClickHeading(1);
    ClickHeading(1);
    ClickHeading(2);
    // Dates go by year, then month, then day.
    EXPECT_EQ(ColumnTexts(2),
              (QStringList{"31/12/2009", "01/01/2010", "15/03/2010", "02/04/2010"}));
    EXPECT_TRUE(m_list.IsSortAscending());
    ExpectTriangle(2, true);

    ClickHeading(0);
    EXPECT_EQ(ColumnTexts(0), (QStringList{"alpha", "beta", "delta", "gamma"}));
    ExpectTriangle(0, true);
    for (int nColumn : {1, 2}) {
        EXPECT_TRUE(m_list.HeaderState().IsOwnerDrawn(nColumn));
        const CItemPixels pixels = PaintItem(nColumn);
        EXPECT_TRUE(pixels.m_setLight.empty() && pixels.m_setDark.empty()) << nColumn;
        EXPECT_TRUE(EndsInFace(nColumn)) << nColumn;
    }
}

TEST_F(SortHeaderTest, ThePensPaintExactlyTheTrianglesLines) {
    for (bool bAscending : {true, false}) {
        ClickHeading(1);
        ASSERT_EQ(m_list.IsSortAscending(), bAscending);
        const QRect rcItem = ItemRect(1);
        const HeaderItemLayout layout =
            LayoutHeaderItem({rcItem.left(), rcItem.top(), rcItem.right() + 1, rcItem.bottom() + 1},
                             false, true, bAscending);
        // In drawing order: where lines cross, the later pen wins.
        std::map<std::pair<int, int>, HeaderPen> mapPens;
        for (const HeaderLine& line : layout.m_vecTriangle)
            for (const HeaderPoint& pt : LinePixels(line))
                mapPens[{pt.m_nX, pt.m_nY}] = line.m_ePen;
        std::set<std::pair<int, int>> setLight;
        std::set<std::pair<int, int>> setDark;
        for (const auto& [pt, ePen] : mapPens)
            (ePen == HeaderPen::Light ? setLight : setDark).insert(pt);
        const CItemPixels pixels = PaintItem(1);
        EXPECT_EQ(pixels.m_setLight, setLight) << (bAscending ? "up" : "down");
        EXPECT_EQ(pixels.m_setDark, setDark) << (bAscending ? "up" : "down");
    }
}

TEST_F(SortHeaderTest, TheLabelStaysInsideItsMarginsAndNarrowItemsShowNoText) {
    ClickHeading(0);
    ClickHeading(1);
    const int d = Header().viewport()->height() / 4;
    ASSERT_GT(d, 0);

    // Column 0 is owner-drawn without the triangle, column 1 with it.
    const struct {
        int m_nColumn;
        int m_nRightMargin; // d, plus 3·d for the triangle
    } columns[] = {{0, d}, {1, 4 * d}};
    for (const auto& c : columns) {
        const QRect rcItem = ItemRect(c.m_nColumn);
        const CItemPixels pixels = PaintItem(c.m_nColumn);
        ASSERT_TRUE(pixels.m_rcText.isValid()) << c.m_nColumn;
        EXPECT_GE(pixels.m_rcText.left(), rcItem.left() + d) << c.m_nColumn;
        EXPECT_LE(pixels.m_rcText.right(), rcItem.right() - c.m_nRightMargin) << c.m_nColumn;
    }

    // At most 2·d wide (5·d for the sort column): face and triangle, no text.
    Header().resizeSection(0, 2 * d);
    Header().resizeSection(1, 5 * d);
    const CItemPixels narrow = PaintItem(0);
    ASSERT_EQ(ItemRect(0).width(), 2 * d);
    EXPECT_FALSE(narrow.m_rcText.isValid());
    const CItemPixels narrowSorted = PaintItem(1);
    EXPECT_FALSE(narrowSorted.m_rcText.isValid());
    EXPECT_FALSE(narrowSorted.m_setLight.empty());
}

TEST_F(SortHeaderTest, APressedHeadingMovesItsLabel) {
    ClickHeading(0);
    const QRect rcUp = PaintItem(0).m_rcText;
    QTest::mousePress(Header().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(0));
    const QRect rcDown = PaintItem(0).m_rcText;
    QTest::mouseRelease(Header().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCenter(0));
    ASSERT_TRUE(rcUp.isValid());
    ASSERT_TRUE(rcDown.isValid());
    EXPECT_EQ(rcDown.left(), rcUp.left() + 1);
    EXPECT_GT(rcDown.top(), rcUp.top());
}

TEST_F(SortHeaderTest, TheSortStateOutlivesAResetAndNewRowsGoToTheEnd) {
    ClickHeading(1);
    ASSERT_EQ(ColumnTexts(1), (QStringList{"9", "9.5", "10", "100"}));
    m_list.AddRow({"omega", "1", "01/01/2000"});
    EXPECT_EQ(ColumnTexts(0).last(), QStringLiteral("omega"));

    {
        CSortListBulkChange bulk(m_model);
        m_list.ResetList();
        m_list.SetColumnSpec("x, 60; y, 80;");
        for (const char* pszNumber : {"2", "3", "1"})
            m_list.AddRow({"row", pszNumber});
    }
    // No column of the new set was clicked yet, so the style draws them all.
    EXPECT_FALSE(m_list.HeaderState().IsOwnerDrawn(1));
    EXPECT_FALSE(EndsInFace(1));

    // The same column index was last sorted ascending: its first click now descends.
    ClickHeading(1);
    EXPECT_EQ(ColumnTexts(1), (QStringList{"3", "2", "1"}));
    EXPECT_FALSE(m_list.IsSortAscending());
    ExpectTriangle(1, false);
}

// The default theme's button highlight is white on a near-white face: the
// triangle takes the classic face and pens instead, where its lines show.
TEST(SortHeaderColoursTest, TheTrianglesPensShowOnTheDefaultTheme) {
    CSortListCtrl list;
    list.SetColumnSpec("名字, 100; 数, 80;");
    list.AddRow({"a", "1"});
    CSortListModel model(list);
    CSortListView view;
    view.SetListModel(&model);
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QHeaderView& header = *view.horizontalHeader();
    const QPalette& palette = header.palette();
    const auto rgb = [&palette](QPalette::ColorRole eRole) {
        const QColor color = palette.color(eRole);
        return HeaderRgb{static_cast<std::uint8_t>(color.red()),
                         static_cast<std::uint8_t>(color.green()),
                         static_cast<std::uint8_t>(color.blue())};
    };
    EXPECT_TRUE(PenShowsOn(rgb(QPalette::Light), rgb(QPalette::Button)));
    EXPECT_TRUE(PenShowsOn(rgb(QPalette::Dark), rgb(QPalette::Button)));

    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.sectionSize(0) / 2, header.height() / 2));
    const QImage image = header.viewport()->grab().toImage();
    int nLight = 0;
    int nDark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = header.sectionSize(0) / 2; x < header.sectionSize(0); ++x) {
            nLight += image.pixelColor(x, y) == palette.color(QPalette::Light);
            nDark += image.pixelColor(x, y) == palette.color(QPalette::Dark);
        }
    }
    EXPECT_GT(nLight, 3);
    EXPECT_GT(nDark, 3);
}

TEST(SortHeaderFixtureTest, ExportFunctionListSortsByHeadingClicks) {
    CTestLumvexDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.LoadPeFile(QString::fromStdString(FixturePath("exports.dll")));
    {
        CSortListBulkChange bulk(dlg.FieldListModel());
        dlg.FieldList().ShowDetailList(NodeKind::ExportDirectory, 0, 0);
    }
    const CFixtureExports& exports = FixtureFacts("exports.dll").m_exports;
    CSortListModel& model = dlg.FieldListModel();
    const int nRows = static_cast<int>(exports.m_functionRvas.size());
    ASSERT_EQ(model.rowCount(), nRows);
    QHeaderView& header = *dlg.FieldListView().horizontalHeader();
    auto click = [&](int nColumn) {
        const QPoint pt(header.sectionViewportPosition(nColumn) + header.sectionSize(nColumn) / 2,
                        header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    };
    auto column = [&](int nColumn) {
        QStringList listTexts;
        for (int nRow = 0; nRow < model.rowCount(); ++nRow)
            listTexts.append(model.index(nRow, nColumn).data().toString());
        return listTexts;
    };
    constexpr int kOrdinalColumn = 2;
    constexpr int kNameColumn = 4;

    QStringList listOrdinals;
    for (int i = 0; i < nRows; ++i)
        listOrdinals.append(
            QString::asprintf("0x%04X", exports.m_dwBase + static_cast<std::uint32_t>(i)));
    QStringList listNames;
    for (const CFixtureExportName& name : exports.m_names)
        listNames.append(QString::fromStdString(name.m_strName));
    QStringList listNamesDown = listNames;
    std::reverse(listNamesDown.begin(), listNamesDown.end());

    // The name array is sorted, so the named rows come in its order; the rows
    // without a name ("-") stay together.
    click(kNameColumn);
    QStringList listSorted = column(kNameColumn);
    EXPECT_EQ(listSorted.count("-"), nRows - listNames.size());
    listSorted.removeAll("-");
    EXPECT_EQ(listSorted, listNames);
    const QStringList listUp = column(kNameColumn);
    EXPECT_EQ(listUp.lastIndexOf("-") - listUp.indexOf("-"), nRows - listNames.size() - 1);

    click(kNameColumn);
    listSorted = column(kNameColumn);
    listSorted.removeAll("-");
    EXPECT_EQ(listSorted, listNamesDown);

    // Each row moved whole: the ordinal column sorts back to array order.
    click(kOrdinalColumn);
    EXPECT_EQ(column(kOrdinalColumn), listOrdinals);
    QStringList listNamesByOrdinal(nRows, QStringLiteral("-"));
    for (const CFixtureExportName& name : exports.m_names)
        listNamesByOrdinal[name.m_wFunctionIndex] = QString::fromStdString(name.m_strName);
    EXPECT_EQ(column(kNameColumn), listNamesByOrdinal);
    click(kOrdinalColumn);
    QStringList listOrdinalsDown = listOrdinals;
    std::reverse(listOrdinalsDown.begin(), listOrdinalsDown.end());
    EXPECT_EQ(column(kOrdinalColumn), listOrdinalsDown);
}
} // namespace
