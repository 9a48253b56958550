#include "listctrl/ListFind.h"
#include "TestNames.h"

#include "cmn/oxl_Log.h"

#include "RowTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct MatchCase {
    const char* pszPattern;
    const char* pszCell;
    bool bMatchCase;
    bool bWholeWord;
    bool bExpected;
};

class MatchCellTable : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchCellTable, Matches) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchCell(c.pszPattern, c.pszCell, c.bMatchCase, c.bWholeWord), c.bExpected)
        << '"' << c.pszPattern << "\" in \"" << c.pszCell << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchCellTable,
    testing::Values(
        MatchCase{"entry", "AddressOfEntryPoint", false, false, true},
        MatchCase{"entry", "AddressOfEntryPoint", true, false, false},
        MatchCase{"Entry", "AddressOfEntryPoint", true, false, true},
        // "Entry" follows an 'f', so it is no whole word.
        MatchCase{"entry", "AddressOfEntryPoint", false, true, false},
        MatchCase{"entry", "entry point", false, true, true},
        MatchCase{"ENTRY", "(entry)", false, true, true},
        MatchCase{"abc", "ab abc", false, true, true},
        // Only the first occurrence is judged, and that one is inside a word.
        MatchCase{"abc", "abcd abc", false, true, false},
        MatchCase{"abc", "xabc abc", false, true, false},
        MatchCase{"abc", "abc1", false, true, false}, MatchCase{"abc", "abc_", false, true, true},
        MatchCase{"abc", "xyz", false, false, false},
        // Bytes of multi-byte characters are no letters: a whole word beside them.
        MatchCase{"abc", "中abc文", false, true, true},
        MatchCase{"备注", "字段备注", false, false, true},
        // Only ASCII letters fold.
        MatchCase{"é", "É", false, false, false}, MatchCase{"é", "é", false, false, true},
        // Never a match inside a multi-byte character.
        MatchCase{"\xA9", "é", true, false, false}, MatchCase{"\xC3", "é", true, false, false},
        MatchCase{"\xB8", "中", true, false, false},
        // A broken sequence is a run of single bytes, which can match.
        MatchCase{"\xC3", "a\xC3z", true, false, true}),
    [](const testing::TestParamInfo<MatchCase>& paramInfo) {
        const MatchCase& c = paramInfo.param;
        return TestName(c.pszPattern) + "_in_" + TestName(c.pszCell) +
               (c.bMatchCase ? "_MatchCase" : "") + (c.bWholeWord ? "_WholeWord" : "");
    });

// A five-column list where "entry" sits in rows 1, 3 (twice) and 5.
CRowTexts FieldRows() {
    auto row = [](std::string strDef, std::string strNote) {
        return std::vector<std::string>{"0x00000000", "0x00000000", std::move(strDef), "0x0000",
                                        std::move(strNote)};
    };
    return CRowTexts({row("WORD  e_magic", "MZ"), row("DWORD  AddressOfEntryPoint", "程序入口"),
                      row("DWORD  BaseOfCode", ""), row("entry point", "see the entry"),
                      row("DWORD  ImageBase", ""), row("Entry", "")});
}

class ListFindSequence : public testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const std::string& strLine) { m_vecLog.push_back(strLine); });
        m_state.m_strFindText = "entry";
    }
    void TearDown() override { SetLogSink(nullptr); }

    std::optional<ListCell> Next() { return FindNext(m_state, m_vecRows, 5); }

    CRowTexts m_rows = FieldRows();
    const std::vector<RowRecord>& m_vecRows = m_rows.Rows();
    CListFindState m_state;
    std::vector<std::string> m_vecLog;
};

TEST_F(ListFindSequence, DownFindsOneMatchPerRowThenNothingTwice) {
    EXPECT_EQ(Next(), (ListCell{1, 2}));
    EXPECT_EQ(m_state.m_nCurItem, 2);
    EXPECT_EQ(m_state.m_nCurSubItem, 2);
    // Row 3 has two matches; only its first is reported, then the search moves on.
    EXPECT_EQ(Next(), (ListCell{3, 2}));
    EXPECT_EQ(m_state.m_nCurItem, 4);
    EXPECT_EQ(Next(), (ListCell{5, 2}));
    EXPECT_EQ(m_state.m_nCurItem, 6);

    // No wrap-around, and nothing moves: the next try reports the same.
    EXPECT_EQ(Next(), std::nullopt);
    EXPECT_EQ(Next(), std::nullopt);
    EXPECT_EQ(m_state.m_nCurItem, 6);
    EXPECT_EQ(m_state.m_nCurSubItem, 2);

    EXPECT_EQ(m_vecLog,
              (std::vector<std::string>{"找到了 Item: 1, subItem: 2", "找到了 Item: 3, subItem: 2",
                                        "找到了 Item: 5, subItem: 2"}));
}

TEST_F(ListFindSequence, UpScansEachRowFromItsLastColumn) {
    m_state.m_bSearchDown = false;
    m_state.m_nCurItem = 5;
    EXPECT_EQ(Next(), (ListCell{5, 2}));
    EXPECT_EQ(m_state.m_nCurItem, 4);
    EXPECT_EQ(Next(), (ListCell{3, 4}));
    EXPECT_EQ(m_state.m_nCurItem, 2);
    EXPECT_EQ(Next(), (ListCell{1, 2}));
    EXPECT_EQ(m_state.m_nCurItem, 0);
    EXPECT_EQ(Next(), std::nullopt);
    EXPECT_EQ(m_state.m_nCurItem, 0);
}

TEST_F(ListFindSequence, WholeWordSkipsEntryInsideAWord) {
    m_state.m_bWholeWord = true;
    EXPECT_EQ(Next(), (ListCell{3, 2}));
    EXPECT_EQ(Next(), (ListCell{5, 2}));
    m_state.m_bMatchCase = true;
    m_state.m_nCurItem = 0;
    EXPECT_EQ(Next(), (ListCell{3, 2}));
    EXPECT_EQ(Next(), std::nullopt);
}

TEST_F(ListFindSequence, ChangingDirectionAfterNothingFoundSearchesAgain) {
    m_state.m_nCurItem = 5;
    EXPECT_EQ(Next(), (ListCell{5, 2}));
    EXPECT_EQ(Next(), std::nullopt);
    // Going up from past the end starts at the last row.
    m_state.m_bSearchDown = false;
    EXPECT_EQ(Next(), (ListCell{5, 2}));
}

TEST_F(ListFindSequence, StartOutsideTheRows) {
    // Past the end going down, or before the start going up: nothing at once.
    m_state.m_nCurItem = 6;
    EXPECT_EQ(Next(), std::nullopt);
    m_state.m_nCurItem = -1;
    m_state.m_bSearchDown = false;
    EXPECT_EQ(Next(), std::nullopt);
    EXPECT_EQ(m_state.m_nCurItem, -1);

    // A right click below the rows leaves -1; a search down starts at row 0.
    m_state.OnRightClick(-1, 3);
    m_state.m_bSearchDown = true;
    m_state.m_strFindText = "MZ";
    EXPECT_EQ(Next(), (ListCell{0, 4}));

    // Far past the end going up starts at the last row.
    m_state.m_nCurItem = 1000;
    m_state.m_bSearchDown = false;
    m_state.m_strFindText = "entry";
    EXPECT_EQ(Next(), (ListCell{5, 2}));
}

TEST_F(ListFindSequence, FocusedRowIsWhereTheNextSearchStarts) {
    m_state.OnRowFocused(4);
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{"Now Seleced Item : 4"}));
    EXPECT_EQ(Next(), (ListCell{5, 2}));
}

TEST_F(ListFindSequence, FindRequestKeepsTextAndOptions) {
    m_state.OnFindRequest("BaseOfCode", false, true, true);
    m_state.m_nCurItem = 5;
    EXPECT_EQ(Next(), (ListCell{2, 2}));
    EXPECT_FALSE(m_state.m_bSearchDown);
    EXPECT_EQ(m_state.m_nCurItem, 1);
}

TEST(ListFindEmpty, EmptyListFindsNothingInEitherDirection) {
    CListFindState state;
    state.m_strFindText = "x";
    EXPECT_EQ(FindNext(state, {}, 5), std::nullopt);
    state.m_bSearchDown = false;
    EXPECT_EQ(FindNext(state, {}, 5), std::nullopt);
    EXPECT_EQ(state.m_nCurItem, 0);
}
} // namespace
