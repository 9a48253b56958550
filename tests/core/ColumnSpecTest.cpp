#include "listctrl/ColumnSpec.h"
#include "listctrl/ColumnScale.h"
#include "listctrl/SortListCtrl.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
using Columns = std::vector<std::pair<std::string, int>>;

Columns TitlesAndWidths(const std::vector<ListColumn>& vecColumns) {
    Columns columns;
    for (const ListColumn& column : vecColumns)
        columns.emplace_back(column.m_strTitle, column.m_nWidth);
    return columns;
}

struct SpecCase {
    const char* pszName;
    const char* pszSpec;
    Columns expected;
};

class ColumnSpecParse : public testing::TestWithParam<SpecCase> {};

TEST_P(ColumnSpecParse, GivesHeadingsVerbatimAndAtoiWidths) {
    EXPECT_EQ(TitlesAndWidths(ParseColumnSpec(GetParam().pszSpec)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Specs, ColumnSpecParse,
    testing::Values(SpecCase{"TwoColumns", "a, 10; b, 20", {{"a", 10}, {" b", 20}}},
                    SpecCase{"NoSemicolonAtTheEnd", "a, 10", {{"a", 10}}},
                    SpecCase{"WidthNotANumber", "a, x;", {{"a", 0}}},
                    SpecCase{"SemicolonBeforeTheComma", "a;b, 5;", {{"a;b", 5}}},
                    SpecCase{"TrailingTextWithoutComma", "a, 10; trailing", {{"a", 10}}},
                    SpecCase{"Empty", "", {}}, SpecCase{"NoComma", "no comma at all;", {}},
                    // atoi stops at the first non-digit and skips leading blanks only.
                    SpecCase{"WidthsReadAsAtoi", "a,12px; b,  +7;", {{"a", 12}, {" b", 7}}},
                    SpecCase{"BlankInsideTheWidth", "a, 1 2;", {{"a", 1}}},
                    // An empty heading and an empty width still make a column.
                    SpecCase{"EmptyHeadingAndWidth", ", 5;x,;", {{"", 5}, {"x", 0}}},
                    // A width past int saturates instead of overflowing; negative is 0.
                    SpecCase{"WidthsPastIntAndNegative",
                             "a, 99999999999999999999; b, -5;",
                             {{"a", INT_MAX}, {" b", 0}}},
                    SpecCase{
                        "ProcessList",
                        "进程名, 120; 进程ID, 60; 镜像基址, 80; 镜像大小, 80; 主文件路径, 300;",
                        {{"进程名", 120},
                         {" 进程ID", 60},
                         {" 镜像基址", 80},
                         {" 镜像大小", 80},
                         {" 主文件路径", 300}}},
                    SpecCase{"FieldList",
                             "地址(文件), 90; 地址(内存), 90; 字段定义, 200; 值, 90; 备注, 400",
                             {{"地址(文件)", 90},
                              {" 地址(内存)", 90},
                              {" 字段定义", 200},
                              {" 值", 90},
                              {" 备注", 400}}}),
    NameFromMember<&SpecCase::pszName>{});

TEST(SortListCtrlColumns, SetColumnSpecAddsLeftAlignedColumnsAndReturnsTrue) {
    CSortListCtrl list;
    EXPECT_TRUE(list.SetColumnSpec(""));
    EXPECT_EQ(list.ColumnCount(), 0);

    ASSERT_TRUE(list.SetColumnSpec("模块名, 120; 镜像基址, 80"));
    ASSERT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.ColumnTitle(1), " 镜像基址");
    EXPECT_EQ(list.ColumnWidth(0), 120);
    EXPECT_EQ(list.ColumnAlignment(1), ColumnAlign::Left);
    // Outside the columns there is nothing, not a read past the end.
    EXPECT_EQ(list.ColumnTitle(2), "");
    EXPECT_EQ(list.ColumnWidth(-1), 0);
}

TEST(SortListCtrlColumns, ColumnsAreRefusedOnceRowsExist) {
    CSortListCtrl list;
    ASSERT_TRUE(list.SetColumnSpec("a, 10;"));
    ASSERT_EQ(list.AddRow({"x"}), 0);

    // Rows keep one text per column; a column added now would have no texts.
    EXPECT_FALSE(list.SetColumnSpec("b, 20;"));
    EXPECT_EQ(list.ColumnCount(), 1);

    list.DeleteAllRows();
    EXPECT_TRUE(list.SetColumnSpec("b, 20;"));
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.ColumnTitle(1), "b");
}
// A list refilled with the same spec again and again takes its columns from the
// last parse; a different spec in between must not leave its columns behind.
TEST(SortListCtrlColumns, EachSpecGivesItsOwnColumnsWhenSpecsAlternate) {
    CSortListCtrl list;
    for (const char* pszSpec : {"a, 10; b, 20", "a, 10; b, 20", "c, 30", "a, 10; b, 20"}) {
        list.ResetList();
        ASSERT_TRUE(list.SetColumnSpec(pszSpec));
        const bool bAb = std::string_view(pszSpec).starts_with("a");
        ASSERT_EQ(list.ColumnCount(), bAb ? 2 : 1) << pszSpec;
        EXPECT_EQ(list.ColumnTitle(0), bAb ? "a" : "c");
        EXPECT_EQ(list.ColumnWidth(0), bAb ? 10 : 30);
        if (bAb) {
            EXPECT_EQ(list.ColumnTitle(1), " b");
        }
    }
}
} // namespace

TEST(ColumnScaleTest, WidthsGrowByTheRatioOfTheSampleWidths) {
    struct CCase {
        int nSpec;
        int nSample;
        int nScaled;
    };
    const CCase cases[] = {
        {80, kTemplateSampleWidth, 80},          // the templates' own font
        {80, kTemplateSampleWidth * 3 / 2, 120}, // half as wide again
        {230, 385, 284},                         // 230 * 385 / 312 = 283.8
        {90, 312 + 2, 91},                       // 90.58 rounds up
        {0, 500, 0},
        {80, 0, 80}, // a font without width leaves the column spec's pixels
        {2000000000, 100000, 2147483647},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(ScaleColumnWidth(c.nSpec, c.nSample), c.nScaled) << c.nSpec << " " << c.nSample;
}
