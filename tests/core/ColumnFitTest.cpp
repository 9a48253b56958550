// The widest text of a column found with few measurements, and the one-line
// form a window draws of a text with line breaks.

#include "listctrl/ColumnFit.h"
#include "listctrl/CellDisplayText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A proportional font: 'W' 10 pixels, 'i' 2, any other ASCII 5, anything else 12.
int Advance(unsigned char by) {
    return by == 'W' ? 10 : by == 'i' ? 2 : 5;
}
// Plays the part of the window's text measuring. UTF-8 continuation bytes (10xxxxxx) add nothing,
// so a character counts once, at its lead byte: the twelve bytes of "中文中文" make 4 * 12 = 48. A
// line break is as wide as its mark, so "ab\ncd" is 4 * 5 + 12 = 32.
int Measure(std::string_view text) {
    int nWidth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto by = static_cast<unsigned char>(text[i]);
        if (by < 0x80)
            nWidth += by == '\r' || by == '\n' ? 12 : Advance(by);
        else if ((by & 0xC0) != 0x80)
            nWidth += 12;
    }
    return nWidth;
}
// The table agrees with Measure except at '\r' and '\n', which get 5 here and 12 there. By the
// table alone "ab\ncd" and "abcde" would tie at 25, though the first measures 32, so the line
// break case needs breaks to be bounded as marks.
CTextWidthBound Bounds() {
    CTextWidthBound bound;
    for (int ch = 0; ch < 128; ++ch)
        bound.arrAscii[static_cast<std::size_t>(ch)] = Advance(static_cast<unsigned char>(ch));
    bound.nOther = 12;
    return bound;
}

TEST(ColumnFit, FindsTheWidestTextWhereverItIsAndMeasuresFew) {
    const struct {
        const char* pszName;
        std::vector<std::string> vecTexts;
    } cases[] = {
        {"more letters, narrower", {"iiiiiiiiiiii", "WWW", "iiiiiiiiiiiiiii"}},
        {"ideographs", {"abcdef", "中文中文", "abc"}},
        {"a line break counts as its mark", {"ab\ncd", "abcde"}},
        {"one row", {"x"}},
        {"empty texts", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSortListCtrl list;
        list.SetColumnSpec("A, 50; B, 50;");
        // Column 0 holds the same "-" in each row, so a search that read the wrong column would
        // find 5.
        for (const std::string& strText : c.vecTexts)
            list.AddRow({"-", strText});
        int nCalls = 0;
        const CWidestText widest = WidestColumnText(list, 1, Bounds(), [&](std::string_view text) {
            ++nCalls;
            return Measure(text);
        });
        int nExpected = 0;
        for (const std::string& strText : c.vecTexts)
            nExpected = std::max(nExpected, Measure(strText));
        EXPECT_EQ(widest.nWidth, nExpected);
        ASSERT_GE(widest.nRow, 0);
        // Compares the width of the row found, not its index, because texts can tie: "WWW" and
        // fifteen 'i' are both 30 pixels wide, and either row is a right answer.
        EXPECT_EQ(Measure(c.vecTexts[static_cast<std::size_t>(widest.nRow)]), nExpected);
        EXPECT_GE(nCalls, 1);
    }
}

TEST(ColumnFit, ALongListIsSizedByMeasuringAFewTexts) {
    CSortListCtrl list;
    list.SetColumnSpec("Name, 100;");
    // The lengths run from 0 to 39, so none of these rows is wider than 39 * 5 = 195.
    for (int i = 0; i < 100000; ++i)
        list.AddRow({std::string(static_cast<std::size_t>(i % 40), 'a')});
    list.AddRow({"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"});
    int nCalls = 0;
    const CWidestText widest = WidestColumnText(list, 0, Bounds(), [&](std::string_view text) {
        ++nCalls;
        return Measure(text);
    });
    EXPECT_EQ(widest.nWidth, 420);
    EXPECT_EQ(widest.nRow, 100000);
    // One call is enough because the last row has the highest bound, 420, and measures just that;
    // no other bound exceeds 195, so nothing is left that could be wider.
    EXPECT_EQ(nCalls, 1);
}

TEST(ColumnFit, ListWithoutRowsHasNoWidestText) {
    CSortListCtrl list;
    list.SetColumnSpec("A, 50;");
    const CWidestText widest =
        WidestColumnText(list, 0, Bounds(), [](std::string_view) { return 1; });
    // Row -1 tells an empty list from one whose texts are all empty, which still names a row. The
    // width stays 0 although the callback would answer 1.
    EXPECT_EQ(widest.nRow, -1);
    EXPECT_EQ(widest.nWidth, 0);
}

TEST(CellDisplayText, LineBreaksBecomeOneMarkEach) {
    const struct {
        const char* pszText;
        std::string strShown;
    } cases[] = {
        {"no break", "no break"},
        {"a\nb", "a" + std::string(kLineBreakMark) + "b"},
        {"a\r\nb\rc\n", "a" + std::string(kLineBreakMark) + "b" + std::string(kLineBreakMark) +
                            "c" + std::string(kLineBreakMark)},
        {"\n\n", std::string(kLineBreakMark) + std::string(kLineBreakMark)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleLineText(c.pszText), c.strShown) << c.pszText;
        // A text has a break exactly when its shown form differs from it, so the same table serves
        // both functions.
        EXPECT_EQ(HasLineBreak(c.pszText), c.strShown != c.pszText) << c.pszText;
    }
}
} // namespace

namespace {
// 65 536 texts of one width whose bounds all lie a little above it (a font's
// fractional advances rounded up): a few are measured, and the width found is
// never below the texts' own, nor more than a pixel above it.
TEST(ColumnFit, TextsOfOneWidthAreNotAllMeasured) {
    // Each text has ten characters, "0x10000000" to "0x10065535". Its bound is 10 * 458 / 64 =
    // 71.56, rounded up to 72, while it measures 70. No measurement therefore reaches the other
    // rows' bounds, and only the cap kMaxMeasuredTexts ends the search; the width may then be
    // anything from 70 to 72.
    CSortListCtrl list;
    list.SetColumnSpec("Address, 80;");
    for (int i = 0; i < 65536; ++i)
        list.AddRow({"0x" + std::to_string(10000000 + i)});
    CTextWidthBound bound;
    bound.nScale = 64;
    for (int ch = 0; ch < 128; ++ch)
        bound.arrAscii[static_cast<std::size_t>(ch)] = 7 * 64 + 10; // 7.16 px
    bound.nOther = 12 * 64;
    int nCalls = 0;
    const CWidestText widest = WidestColumnText(list, 0, bound, [&](std::string_view text) {
        ++nCalls;
        return static_cast<int>(text.size()) * 7; // what the font lays out
    });
    EXPECT_LE(nCalls, kMaxMeasuredTexts);
    EXPECT_GE(widest.nWidth, 10 * 7);
    EXPECT_LE(widest.nWidth, (10 * (7 * 64 + 10) + 63) / 64);
    EXPECT_GE(widest.nRow, 0);
}
} // namespace
