#include "views/TreeBranchLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {
// Rows of 16 pixels, 20 per level, starting at the left edge.
constexpr int kIndent = 20;
constexpr int kHeight = 16;

using Lines = std::vector<std::tuple<int, int, int, int>>;

Lines LinesOf(const TreeBranchLayout& layout) {
    Lines lines;
    for (const TreeBranchLine& line : layout.m_vecLines)
        lines.emplace_back(line.m_nX1, line.m_nY1, line.m_nX2, line.m_nY2);
    return lines;
}

struct CBranchCase {
    const char* m_pszName;
    TreeRowShape m_shape;
    Lines m_lines;
    TreeButton m_eButton;
};

class TreeBranchLayoutTable : public testing::TestWithParam<CBranchCase> {};

TEST_P(TreeBranchLayoutTable, LinesJoinEachNodeToItsParentAndItsSiblings) {
    const CBranchCase& c = GetParam();
    const TreeBranchLayout layout = LayoutTreeBranches(c.m_shape, 0, 100, kIndent, kHeight);
    EXPECT_EQ(LinesOf(layout), c.m_lines);
    EXPECT_EQ(layout.m_eButton, c.m_eButton);
    if (c.m_eButton != TreeButton::None) {
        const int nColumn = static_cast<int>(c.m_shape.m_vecHasNextSibling.size()) - 1;
        // The box sits on the node's own column, centred on the connector.
        EXPECT_EQ(layout.m_nButtonLeft + kTreeButtonSize / 2, nColumn * kIndent + kIndent / 2);
        EXPECT_EQ(layout.m_nButtonTop + kTreeButtonSize / 2, 108);
        EXPECT_EQ(layout.m_nButtonSize, kTreeButtonSize);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TreeBranchLayoutTable,
    testing::Values(
        // The first root of two: its line starts at its middle and runs on down.
        CBranchCase{"FirstRootWithASibling",
                    {{true}, true, true, true},
                    {{10, 108, 10, 115}, {10, 108, 19, 108}},
                    TreeButton::Minus},
        // The last root: from the top to its middle only.
        CBranchCase{"LastRootClosed",
                    {{false}, false, true, false},
                    {{10, 100, 10, 108}, {10, 108, 19, 108}},
                    TreeButton::Plus},
        // A child whose parent has a later sibling: the parent's line passes by.
        CBranchCase{"MiddleChildUnderAnOpenRoot",
                    {{true, true}, false, false, false},
                    {{10, 100, 10, 115}, {30, 100, 30, 115}, {30, 108, 39, 108}},
                    TreeButton::None},
        // Under the last root no line passes in the root's column.
        CBranchCase{"LastChildOfTheLastRoot",
                    {{false, false}, false, false, false},
                    {{30, 100, 30, 108}, {30, 108, 39, 108}},
                    TreeButton::None},
        CBranchCase{"GrandchildBesideAnUncle",
                    {{false, true, false}, false, false, false},
                    {{30, 100, 30, 115}, {50, 100, 50, 108}, {50, 108, 59, 108}},
                    TreeButton::None}),
    [](const testing::TestParamInfo<CBranchCase>& testInfo) {
        return std::string(testInfo.param.m_pszName);
    });

TEST(TreeBranchLayout, NothingToDrawWithoutLevelsOrRoom) {
    EXPECT_TRUE(LayoutTreeBranches({}, 0, 0, kIndent, kHeight).m_vecLines.empty());
    EXPECT_TRUE(
        LayoutTreeBranches({{true}, true, true, true}, 0, 0, 0, kHeight).m_vecLines.empty());
    EXPECT_TRUE(
        LayoutTreeBranches({{true}, true, true, true}, 0, 0, kIndent, 0).m_vecLines.empty());
}
} // namespace
