/*
 * Checks where PlaceFindDialog puts a 350 by 120 dialog on a 1600 by 1000 screen. Each table row
 * holds the window, the list, perhaps the row just found, and the expected corner; one test body
 * runs them all. A separate test takes a dialog larger than its screen.
 */
#include "listctrl/FindDlgPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
constexpr PlaceRect kScreen{0, 0, 1600, 1000};
constexpr int kWidth = 350;
constexpr int kHeight = 120;

struct CPlaceCase {
    const char* m_pszName;
    PlaceRect m_rcWindow;
    PlaceRect m_rcList;
    std::optional<PlaceRect> m_rcFound;
    int m_nLeft;
    int m_nTop;
};

class FindDlgPlacementTable : public testing::TestWithParam<CPlaceCase> {};

TEST_P(FindDlgPlacementTable, TheDialogHidesNoRowItNeedNot) {
    const CPlaceCase& c = GetParam();
    const PlaceRect rc =
        PlaceFindDialog(kScreen, c.m_rcWindow, c.m_rcList, kWidth, kHeight, c.m_rcFound);
    EXPECT_EQ(rc.m_nLeft, c.m_nLeft);
    EXPECT_EQ(rc.m_nTop, c.m_nTop);
    EXPECT_EQ(rc.m_nWidth, kWidth);
    EXPECT_EQ(rc.m_nHeight, kHeight);
    EXPECT_TRUE(kScreen.Contains(rc));
    // Without a found row there is nothing to keep clear of, so only the position, the size and
    // the screen bounds count.
    if (c.m_rcFound) {
        EXPECT_FALSE(rc.Intersects(*c.m_rcFound));
    }
}

// Rectangles are left, top, width, height, and the expected corners leave 8 pixels beside the
// window. Right: 100 + 900 + 8 = 1008. Left: 700 - 350 - 8 = 342. Below: 50 + 600 + 8 = 658.
// Above: 300 - 120 - 8 = 172. Over the list, left is 300 + 1250 - 350 = 1200 and top is 100, or
// 100 + 850 - 120 = 830 when the found row would be covered.
INSTANTIATE_TEST_SUITE_P(
    Windows, FindDlgPlacementTable,
    testing::Values(
        CPlaceCase{"RightOfTheWindow", {100, 100, 900, 500}, {300, 150, 650, 400}, {}, 1008, 100},
        CPlaceCase{
            "LeftWhenTheRightIsFull", {700, 100, 900, 500}, {900, 150, 650, 400}, {}, 342, 100},
        CPlaceCase{"BelowWhenNeitherSideHasRoom",
                   {100, 50, 1400, 600},
                   {300, 100, 1150, 500},
                   {},
                   100,
                   658},
        CPlaceCase{"AboveWhenOnlyTheTopHasRoom",
                   {100, 300, 1400, 690},
                   {300, 350, 1150, 600},
                   {},
                   100,
                   172},
        // A window as big as the screen: over the list's top right, unless the
        // row just found lies there.
        CPlaceCase{"OverTheListsTop", {0, 0, 1600, 1000}, {300, 100, 1250, 850}, {}, 1200, 100},
        CPlaceCase{"TopKeptForARowLowerDown",
                   {0, 0, 1600, 1000},
                   {300, 100, 1250, 850},
                   PlaceRect{300, 600, 1250, 18},
                   1200,
                   100},
        CPlaceCase{"OverTheListsBottomForARowAtTheTop",
                   {0, 0, 1600, 1000},
                   {300, 100, 1250, 850},
                   PlaceRect{300, 118, 1250, 18},
                   1200,
                   830}),
    [](const testing::TestParamInfo<CPlaceCase>& testInfo) {
        return std::string(testInfo.param.m_pszName);
    });

// A 400 by 300 dialog cannot fit into 300 by 200, so Contains() is not asked here, just the
// corner.
TEST(FindDlgPlacement, ADialogLargerThanTheScreenStartsAtItsCorner) {
    const PlaceRect rc = PlaceFindDialog({0, 0, 300, 200}, {0, 0, 300, 200}, {0, 0, 300, 200}, 400,
                                         300, std::nullopt);
    EXPECT_EQ(rc.m_nLeft, 0);
    EXPECT_EQ(rc.m_nTop, 0);
}
} // namespace
