/*
 * Switches one list control between detail lists and field views over fixture images and checks
 * what each switch leaves behind. A detail list is chosen by node kind, an index and a selector,
 * and it brings its own columns, so the tests compare titles and widths as well as rows and return
 * values. Many of them fill the list with something else first, because only then would leftovers
 * of the earlier view show. Captured log lines tell a kind that has no detail list, which is
 * reported, from an image that is not loaded, which is not.
 */
#include "DirectoryViewTesting.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {
using TitlesAndWidths = std::vector<std::pair<std::string, int>>;

class DetailLists : public CDirectoryViewTest {
protected:
    // Gathers all columns in order, so one comparison catches a missing, extra or misplaced column
    // as well as a wrong width.
    TitlesAndWidths Columns() const {
        TitlesAndWidths columns;
        for (int nColumn = 0; nColumn < m_list.ColumnCount(); ++nColumn)
            columns.emplace_back(m_list.ColumnTitle(nColumn), m_list.ColumnWidth(nColumn));
        return columns;
    }
};

// The kind is kept as a plain number and cast at the call, which pins the numeric values of
// NodeKind as well as the columns.
struct DetailColumnsCase {
    int nKind;
    TitlesAndWidths columns;
};

class DetailListColumns : public DetailLists,
                          public testing::WithParamInterface<DetailColumnsCase> {};

TEST_P(DetailListColumns, KindSetsItsColumns) {
    LoadFixture("exports.dll");
    // A field view first, so that its columns are seen to go.
    ASSERT_EQ(m_list.ShowView(NodeKind::DosHeader, 0), 19);
    // The return value is left unchecked, since this test is about columns and the number of rows
    // depends on the fixture.
    m_list.ShowDetailList(static_cast<NodeKind>(GetParam().nKind), 0, 1);
    EXPECT_EQ(Columns(), GetParam().columns);
    EXPECT_TRUE(m_logLines.empty());
}

// Every title after the first keeps the blank that follows the previous ';'.
INSTANTIATE_TEST_SUITE_P(Kinds, DetailListColumns,
                         testing::Values(DetailColumnsCase{7,
                                                           {{"Thunk地址(文件)", 110},
                                                            {" Thunk地址(内存)", 110},
                                                            {" Thunk值", 90},
                                                            {" 线索", 80},
                                                            {" 函数名", 300}}},
                                         DetailColumnsCase{8,
                                                           {{"函数地址(文件)", 110},
                                                            {" 函数地址(内存)", 110},
                                                            {" 序号(+Base)", 100},
                                                            {" 名字序号", 90},
                                                            {" 函数名", 300}}},
                                         DetailColumnsCase{9,
                                                           {{"序号", 60},
                                                            {" 类型", 120},
                                                            {" 项值", 70},
                                                            {" 重定位地址(内存)", 130},
                                                            {" 重定位地址(文件)", 130},
                                                            {" 重定位地址处的值", 120}}}),
                         [](const testing::TestParamInfo<DetailColumnsCase>& paramInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // number gets a prefix: "Kind7".
                             return "Kind" + std::to_string(paramInfo.param.nKind);
                         });

TEST_F(DetailLists, KindWithoutDetailListLeavesAnEmptyListAndLogsTwice) {
    LoadFixture("hello.exe");
    // Covers kinds inside the enumeration's range as well as negative ones, down to INT_MIN, which
    // must neither match a list nor upset the number in the message.
    for (int nKind : {0, 1, 6, 11, 16, -1, INT_MIN}) {
        SCOPED_TRACE(nKind);
        // Refilled in each round, so that the zero rows and columns below prove clearing and not
        // just a list that was empty already.
        ASSERT_EQ(m_list.ShowDetailList(NodeKind::RelocationBlock, 0, 0), 12); // a full list first
        m_logLines.clear();
        EXPECT_EQ(m_list.ShowDetailList(static_cast<NodeKind>(nKind), 0, 1), 0);
        EXPECT_EQ(m_list.RowCount(), 0);
        EXPECT_EQ(m_list.ColumnCount(), 0);
        const std::string strMessage = "错误的标志！ nVar : " + std::to_string(nKind);
        // One call reports the same message from two places, 1222 first and then 1197. The whole
        // vector is compared, so the order and the absence of further lines count too.
        EXPECT_EQ(m_logLines,
                  (std::vector<std::string>{"*** Error ***  PeListCtrl(1222): " + strMessage,
                                            "*** Error ***  PeListCtrl(1197): " + strMessage}));
    }
}

TEST_F(DetailLists, DetailListReplacesTheFieldViewAndTheNextViewBringsItsColumnsBack) {
    LoadFixture("hello.exe");
    ASSERT_EQ(m_list.ShowView(NodeKind::ImportDescriptor, 0), 5);
    // The expected number of rows comes from the fixture's recorded facts, not from the code that
    // walks the image.
    const int nThunks = static_cast<int>(FixtureFacts("hello.exe").m_imports[0].m_functions.size());
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ImportDescriptor, 0, 1), nThunks);
    EXPECT_EQ(m_list.RowCount(), nThunks);
    EXPECT_EQ(m_list.ColumnTitle(0), "Thunk地址(文件)");

    EXPECT_EQ(m_list.ShowView(NodeKind::FileHeader, 0), 7);
    EXPECT_EQ(m_list.RowCount(), 7);
    // The import list has five columns too, so their number would not show the change back; the
    // titles do.
    EXPECT_EQ(ColumnTitles(),
              (std::vector<std::string>{"地址(文件)", " 地址(内存)", " 字段定义", " 值", " 备注"}));
}

TEST_F(DetailLists, IndexAndSelectorChooseTheListShown) {
    const CFixtureFacts& facts = FixtureFacts("ordinal.exe");
    LoadFixture(facts.m_strFile);
    // Descriptor 1 is KERNEL32.dll with one import by name.
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ImportDescriptor, 1, 1), 1);
    // Column 1 is the address of the thunk itself in memory. For row 0 that is the start of the
    // table, so it shows which table was walked: selector 1 takes FirstThunk, selector 2
    // OriginalFirstThunk.
    EXPECT_EQ(m_list.CellText(0, 1), Hex8(facts.m_imports[1].m_dwFirstThunk));
    EXPECT_EQ(m_list.CellText(0, 4), "ExitProcess");
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ImportDescriptor, 1, 2), 1);
    EXPECT_EQ(m_list.CellText(0, 1), Hex8(facts.m_imports[1].m_dwOriginalFirstThunk));
    // Descriptor 0 is exports.dll: one name, two ordinals.
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ImportDescriptor, 0, 1), 3);
    // The named import comes first, so row 2 is an import by ordinal, shown as its number in
    // hexadecimal and decimal in place of a name.
    EXPECT_EQ(m_list.CellText(2, 4), "序号 : 0x00000007 (7)");
}

TEST_F(DetailLists, ExportListIgnoresIndexAndSelector) {
    LoadFixture("exports.dll");
    ASSERT_EQ(m_list.ShowDetailList(NodeKind::ExportDirectory, 0, 0), 8);
    const TextTable expected = Table();
    // Index 5 and selector 2 differ from the first call in both arguments, and the whole table is
    // compared, not only the count of 8.
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ExportDirectory, 5, 2), 8);
    EXPECT_EQ(Table(), expected);
    // The relocation list ignores the selector.
    ASSERT_EQ(m_list.ShowDetailList(NodeKind::RelocationBlock, 1, 0), 2);
    const TextTable entries = Table();
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::RelocationBlock, 1, 2), 2);
    EXPECT_EQ(Table(), entries);
}

TEST_F(DetailLists, NothingLoadedShowsColumnsAndNoRows) {
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ImportDescriptor, 0, 1), 0);
    EXPECT_EQ(m_list.ColumnCount(), 5);
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::ExportDirectory, 0, 0), 0);
    EXPECT_EQ(m_list.ColumnCount(), 5);
    // Without an image the relocation list answers -1 where the other two answer 0. Its six
    // columns are set all the same, and the row count stays 0, so a caller can't take the result
    // for a number of rows.
    EXPECT_EQ(m_list.ShowDetailList(NodeKind::RelocationBlock, 0, 0), -1);
    EXPECT_EQ(m_list.ColumnCount(), 6);
    EXPECT_EQ(m_list.RowCount(), 0);
    EXPECT_TRUE(m_logLines.empty());
}
} // namespace
