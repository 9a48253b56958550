/*
 * Checks the numbers that LayoutHeaderItem computes for one column heading: the label rectangle,
 * whether text is drawn, and the lines of the sort triangle. The calls pass the item rectangle,
 * then pressed, sort column and ascending. Results are compared as plain coordinates, so no window
 * or drawing is involved. All expected values follow from the item height of 20, which makes the
 * unit d equal to 5; another height would change margins, triangle and width limits together.
 */
#include "listctrl/SortHeaderGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A header 20 pixels high gives d = 5 for every item below.
constexpr HeaderRect kItem{0, 0, 100, 20};

// Compares edge by edge, so a failure names the edge that moved.
void ExpectRect(const HeaderRect& rc, int nLeft, int nTop, int nRight, int nBottom) {
    EXPECT_EQ(rc.m_nLeft, nLeft);
    EXPECT_EQ(rc.m_nTop, nTop);
    EXPECT_EQ(rc.m_nRight, nRight);
    EXPECT_EQ(rc.m_nBottom, nBottom);
}

TEST(SortHeaderGeometry, AscendingTrianglePointsUpAtTheRightEnd) {
    const HeaderItemLayout layout = LayoutHeaderItem(kItem, false, true, true);
    // Vector equality makes the order of the lines, their direction and their pens part of the
    // expectation, not just the shape.
    const std::vector<HeaderLine> vecExpected{
        {HeaderPen::Light, {90, 5}, {95, 14}},
        {HeaderPen::Light, {95, 14}, {83, 14}},
        {HeaderPen::Dark, {84, 14}, {90, 4}},
    };
    EXPECT_EQ(layout.m_vecTriangle, vecExpected);
}

TEST(SortHeaderGeometry, DescendingTrianglePointsDownAtTheRightEnd) {
    const HeaderItemLayout layout = LayoutHeaderItem(kItem, false, true, false);
    const std::vector<HeaderLine> vecExpected{
        {HeaderPen::Light, {94, 5}, {89, 15}},
        {HeaderPen::Dark, {88, 15}, {84, 5}},
        {HeaderPen::Dark, {84, 5}, {94, 5}},
    };
    EXPECT_EQ(layout.m_vecTriangle, vecExpected);
}

TEST(SortHeaderGeometry, LabelKeepsMarginsAndLeavesRoomForTheTriangle) {
    const HeaderItemLayout plain = LayoutHeaderItem(kItem, false, false, true);
    ExpectRect(plain.m_rcLabel, 5, 0, 95, 20);
    EXPECT_TRUE(plain.m_vecTriangle.empty());

    // The triangle takes 3d = 15 pixels from the label's right side, moving it from 95 to 80.
    ExpectRect(LayoutHeaderItem(kItem, false, true, true).m_rcLabel, 5, 0, 80, 20);
    // A pressed heading shifts its text right and down; the triangle stays put.
    const HeaderItemLayout pressed = LayoutHeaderItem(kItem, true, true, false);
    // Against the unpressed 5, 0, 80, 20, both sides move by 1 and the top by 2, while the bottom
    // stays at the item's edge.
    ExpectRect(pressed.m_rcLabel, 6, 2, 81, 20);
    EXPECT_EQ(pressed.m_vecTriangle, LayoutHeaderItem(kItem, false, true, false).m_vecTriangle);
}

struct NarrowCase {
    int nWidth;
    bool bSortColumn;
    bool bPressed;
    bool bDrawText;
};

class SortHeaderNarrowItem : public testing::TestWithParam<NarrowCase> {};

// Pressing shifts both sides of the label alike, so it leaves the width limit where it was: 25 is
// still too narrow for a sort column.
TEST_P(SortHeaderNarrowItem, TextOnlyWhenTheLabelIsWiderThanItsMargins) {
    const NarrowCase& c = GetParam();
    // The item starts at 30, not 0, so code that took the right edge for the width would fail:
    // width 10 has its right edge at 40.
    const HeaderRect rcItem{30, 0, 30 + c.nWidth, 20};
    const HeaderItemLayout layout = LayoutHeaderItem(rcItem, c.bPressed, c.bSortColumn, true);
    EXPECT_EQ(layout.m_bDrawText, c.bDrawText);
    // The background and the triangle are drawn either way.
    EXPECT_EQ(layout.m_vecTriangle.size(), c.bSortColumn ? 3u : 0u);
}

// With d = 5: text needs a width above 2d = 10, or above 5d = 25 for the sort column.
INSTANTIATE_TEST_SUITE_P(
    Widths, SortHeaderNarrowItem,
    testing::Values(NarrowCase{10, false, false, false}, NarrowCase{11, false, false, true},
                    NarrowCase{10, false, true, false}, NarrowCase{25, true, false, false},
                    NarrowCase{26, true, false, true}, NarrowCase{25, true, true, false},
                    NarrowCase{0, true, false, false}),
    [](const testing::TestParamInfo<NarrowCase>& paramInfo) {
        const NarrowCase& c = paramInfo.param;
        // GoogleTest needs unique case names; widths 10 and 25 each occur twice and differ only in
        // the pressed suffix.
        return "Width" + std::to_string(c.nWidth) + (c.bSortColumn ? "_SortColumn" : "") +
               (c.bPressed ? "_Pressed" : "");
    });
} // namespace
