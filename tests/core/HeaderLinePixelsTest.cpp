/*
 * Pins the pixels that LinePixels yields for a header line: the start is drawn, the end point is
 * left out, and a slanted line takes one step along its longer axis per pixel. Fixed cases give
 * exact points, and the triangle's lines are checked as unbroken runs.
 */
#include "listctrl/HeaderLinePixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
using Points = std::vector<HeaderPoint>;

HeaderLine Line(HeaderPoint ptFrom, HeaderPoint ptTo) {
    return {HeaderPen::Light, ptFrom, ptTo};
}

struct ExactCase {
    const char* m_pszName;
    HeaderLine m_line;
    Points m_vecPixels;
};

class LinePixelsExact : public testing::TestWithParam<ExactCase> {};

TEST_P(LinePixelsExact, StopsShortOfTheEndPoint) {
    EXPECT_EQ(LinePixels(GetParam().m_line), GetParam().m_vecPixels);
}

// In the steep case x grows by a quarter per pixel: 0, 0.25, 0.5 and 0.75 become 0, 0, 1 and 1.
// The mirrored line turns -0.5 into -1, where rounding halves upwards would give 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixelsExact,
    testing::Values(
        ExactCase{"Empty", Line({7, 3}, {7, 3}), {}},
        ExactCase{"OnePixel", Line({7, 3}, {8, 3}), {{7, 3}}},
        ExactCase{"Leftwards", Line({10, 5}, {6, 5}), {{10, 5}, {9, 5}, {8, 5}, {7, 5}}},
        ExactCase{"Upwards", Line({2, 4}, {2, 1}), {{2, 4}, {2, 3}, {2, 2}}},
        ExactCase{"Diagonal", Line({0, 0}, {3, 3}), {{0, 0}, {1, 1}, {2, 2}}},
        // Half steps round away from the start on both sides.
        ExactCase{"Steep", Line({0, 0}, {1, 4}), {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        ExactCase{"SteepMirrored", Line({0, 0}, {-1, 4}), {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}}}),
    [](const testing::TestParamInfo<ExactCase>& paramInfo) { return paramInfo.param.m_pszName; });

// The triangle's lines of a 20-pixel header: each must step one pixel at a time
// along its longer axis and end one step before its end point.
TEST(LinePixels, TriangleLinesAreConnectedPixelRuns) {
    for (bool bAscending : {true, false}) {
        for (const HeaderLine& line :
             LayoutHeaderItem({0, 0, 100, 20}, false, true, bAscending).m_vecTriangle) {
            const Points vecPixels = LinePixels(line);
            // The end point is not drawn, so the pixel count equals the longer of the two
            // distances: a line from (0, 0) to (1, 4) has max(1, 4) = 4 pixels.
            const int nSteps = std::max(std::abs(line.m_ptTo.m_nX - line.m_ptFrom.m_nX),
                                        std::abs(line.m_ptTo.m_nY - line.m_ptFrom.m_nY));
            ASSERT_EQ(static_cast<int>(vecPixels.size()), nSteps);
            ASSERT_FALSE(vecPixels.empty());
            EXPECT_EQ(vecPixels.front(), line.m_ptFrom);
            HeaderPoint ptLast = vecPixels.back();
            EXPECT_LE(std::abs(line.m_ptTo.m_nX - ptLast.m_nX), 1);
            EXPECT_LE(std::abs(line.m_ptTo.m_nY - ptLast.m_nY), 1);
            for (std::size_t i = 1; i < vecPixels.size(); ++i) {
                EXPECT_LE(std::abs(vecPixels[i].m_nX - vecPixels[i - 1].m_nX), 1);
                EXPECT_LE(std::abs(vecPixels[i].m_nY - vecPixels[i - 1].m_nY), 1);
            }
        }
    }
}
} // namespace
