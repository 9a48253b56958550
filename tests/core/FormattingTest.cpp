/*
 * Pins down the exact text that the views' formatters give for hex numbers, byte runs, flag lists,
 * notes and time stamps. Most cases sit in small tables of input and expected text, and a loop
 * names the failing input. The time tests share a fixture that fixes the process's time zone first
 * and restores it afterwards, since the same stamp reads differently in another zone. A test that
 * needs another zone switches it in its own body before it formats.
 */
#include "views/Formatting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {
// 2008-03-05 07:04:09 at UTC+8 (2008-03-04 23:04:09 UTC).
constexpr std::uint32_t kStamp2008 = 0x47CDD569;

// Sets TZ for one test and puts the old value back afterwards.
class TimeZoneTest : public testing::Test {
protected:
    // Keeps a copy of the old value, since the pointer from getenv may not outlive the setenv in
    // UseZone. POSIX counts zones westward, so "CST-8" means eight hours ahead of UTC.
    void SetUp() override {
        const char* pszOld = std::getenv("TZ");
        if (pszOld != nullptr)
            m_strOldZone = pszOld;
        UseZone("CST-8");
    }
    // A variable that was not set is removed again, not set to an empty string, which the C
    // library would treat differently. Without the tzset it could go on using the test's zone.
    void TearDown() override {
        if (m_strOldZone)
            setenv("TZ", m_strOldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* pszZone) {
        setenv("TZ", pszZone, 1);
        tzset();
    }
    // Returns a string so that the text is copied out of the local buffer before that goes away.
    static std::string Format(std::uint32_t dwTime, const char* pszTemplate) {
        char szBuffer[kTimeBufferSize];
        return FormatTime(dwTime, pszTemplate, szBuffer, sizeof szBuffer);
    }

private:
    // Empty when TZ was not set at all, as distinct from set to nothing.
    std::optional<std::string> m_strOldZone;
};

struct HexCase {
    std::uint64_t dwValue;
    int nWidth;
    const char* pszExpected;
};

TEST(FormatHex, PadsToTheFieldWidthInUpperCase) {
    // The width counts bytes: 1, 2, 4 and 8 pad to twice as many digits, while other widths such
    // as 0 and 3 do not pad.
    constexpr std::array<HexCase, 11> kCases = {{
        {0x5A4D, 2, "0x5A4D"},
        {7, 1, "0x07"},
        {0x4550, 4, "0x00004550"},
        {7, 3, "0x7"},
        {0, 0, "0x0"},
        {0xabcdef12, 4, "0xABCDEF12"},
        {0xff, 1, "0xFF"},
        // A value wider than its field is not cut.
        {0x1234, 1, "0x1234"},
        // The 8-byte fields of PE32+: sixteen digits.
        {0xFFFFFFFF, 8, "0x00000000FFFFFFFF"},
        {0x0000000140000000ull, 8, "0x0000000140000000"},
        // Width 4 shows the low 32 bits of a wider number.
        {0x1122334455667788ull, 4, "0x55667788"},
    }};
    for (const HexCase& c : kCases)
        EXPECT_EQ(FormatHex(c.dwValue, c.nWidth), c.pszExpected)
            << "value " << c.dwValue << " width " << c.nWidth;
}

TEST(FormatHex, UnreadableValueAndAddresses) {
    EXPECT_EQ(FormatHexOrUnreadable(std::nullopt, 4), kUnreadableCell);
    EXPECT_EQ(FormatHexOrUnreadable(0x10u, 2), "0x0010");
    EXPECT_EQ(FormatAddress(0x98), "0x00000098");
    EXPECT_EQ(FormatAddress(0x1FFFFFFFFull), "0x1FFFFFFFF");
}

// A null pointer gives an empty text even with a count of 5.
TEST(FormatBytes, EachByteTwoDigitsAndABlank) {
    const std::uint8_t bytes[] = {0x00, 0x01, 0xFF};
    EXPECT_EQ(FormatBytes(bytes, 3), "00 01 FF ");
    EXPECT_EQ(FormatBytes(bytes, 0), "");
    EXPECT_EQ(FormatBytes(nullptr, 5), "");
    EXPECT_EQ(FormatBytes(std::basic_string_view<std::uint8_t>(bytes + 1, 2)), "01 FF ");
    EXPECT_EQ(FormatBytesOrUnreadable(std::nullopt), kUnreadableCell);
}

// The string grows from call to call, so the order of these lines matters. A flag is added when
// value and mask share a bit: 0x0003 and 0x0004 share none, so "C" is left out.
TEST(AppendFlag, JoinsSetFlagsAndSkipsTheRest) {
    std::string strList;
    EXPECT_EQ(AppendFlag(strList, 0x0040, 0x0001, "A"), "");
    EXPECT_EQ(FormatNote("文件特性", strList), "文件特性  ()");

    EXPECT_EQ(AppendFlag(strList, 0x0003, 0x0001, "A"), "A");
    EXPECT_EQ(AppendFlag(strList, 0x0003, 0x0004, "C"), "A");
    EXPECT_EQ(AppendFlag(strList, 0x0003, 0x0002, "B"), "A, B");
    // Any shared bit of a wider mask counts.
    EXPECT_EQ(AppendFlag(strList, 0x0100, 0x0F00, "D"), "A, B, D");
    EXPECT_EQ(strList, "A, B, D");
}

// 0x8081 sets all three bits, and the two with the same text are both listed. The bit 0x0040 is in
// no entry and adds nothing.
TEST(FormatFlagList, TableOrderAndRepeatedTexts) {
    constexpr std::array<FlagText, 3> kFlags = {{{0x1, "一"}, {0x80, "二"}, {0x8000, "二"}}};
    EXPECT_EQ(FormatFlagList(0x8081, kFlags), "一, 二, 二");
    EXPECT_EQ(FormatFlagList(0x0040, kFlags), "");
}

TEST(NameOfValue, FirstMatchOrTheUnknownText) {
    constexpr std::array<ValueName, 2> kNames = {{{1, "one"}, {0x8664, "amd64"}}};
    EXPECT_EQ(NameOfValue(0x8664, kNames, "?"), "amd64");
    EXPECT_EQ(NameOfValue(2, kNames, "?"), "?");
}

TEST(FormatNote, LabelTwoBlanksDetailInParentheses) {
    EXPECT_EQ(FormatNote("处理器型号", "Intel 386系列处理器"), "处理器型号  (Intel 386系列处理器)");
    EXPECT_EQ(FormatNote("特征", ""), "特征  ()");
}

TEST_F(TimeZoneTest, TimeStampInLocalTime) {
    EXPECT_EQ(FormatTimeStamp(kStamp2008), "2008/03/05 [07:04:09]");
}

// The formatter must follow a TZ changed while the process runs. "Asia/Shanghai" is looked up in
// the system's zone database, unlike the other two zones, which spell out their offset.
TEST_F(TimeZoneTest, SameStampShowsOtherHoursInOtherZones) {
    UseZone("UTC0");
    EXPECT_EQ(FormatTimeStamp(kStamp2008), "2008/03/04 [23:04:09]");
    UseZone("Asia/Shanghai");
    EXPECT_EQ(FormatTimeStamp(kStamp2008), "2008/03/05 [07:04:09]");
}

TEST_F(TimeZoneTest, StampsWithoutATimeGiveMinusOne) {
    for (std::uint32_t dwTime : {0u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(FormatTimeStamp(dwTime), "-1") << dwTime;
    // 0x7FFFFFFE is the last second before TIME_NOW: a real date, in 2038.
    EXPECT_EQ(FormatTimeStamp(0x7FFFFFFE), "2038/01/19 [11:14:06]");
}

// Any second from tBefore to tAfter is accepted, and the expected text comes from strftime, so
// FormatTimeStamp is not checked against itself.
TEST_F(TimeZoneTest, TimeNowIsTheCurrentLocalTime) {
    auto Expected = [](std::time_t tNow) {
        std::tm tmLocal{};
        localtime_r(&tNow, &tmLocal);
        char szText[64];
        std::strftime(szText, sizeof szText, "%Y/%m/%d [%H:%M:%S]", &tmLocal);
        return std::string(szText);
    };
    std::time_t tBefore = std::time(nullptr);
    std::string strShown = FormatTimeStamp(TIME_NOW);
    std::time_t tAfter = std::time(nullptr);
    // The clock may tick between the calls; any second in between is right.
    bool bMatches = false;
    for (std::time_t t = tBefore; t <= tAfter; ++t)
        bMatches = bMatches || strShown == Expected(t);
    EXPECT_TRUE(bMatches) << strShown;
}

struct TemplateCase {
    const char* pszTemplate;
    const char* pszExpected;
};

// The length of a run is the field's width: "M" gives 3 and "MMM" 003. The year differs, as "YY"
// keeps the last two digits, 08, while a single "Y" gives all four.
TEST_F(TimeZoneTest, TemplateRuns) {
    constexpr std::array<TemplateCase, 10> kCases = {{
        {"hhmm", "0704"},
        {"Y", "2008"},
        {"YY", "08"},
        {"YYYYYY", "002008"},
        {"M/D h:m:s", "3/5 7:4:9"},
        {"MMM", "003"},
        // Only Y, M, D, h, m and s are fields, case-sensitive.
        {"d y H S x", "d y H S x"},
        // A new letter ends the run before it.
        {"YYYYMMDD", "20080305"},
        {"hhh", "007"},
        {"", ""},
    }};
    for (const TemplateCase& c : kCases)
        EXPECT_EQ(Format(kStamp2008, c.pszTemplate), c.pszExpected) << c.pszTemplate;
}

// Stamps without a time give an empty text here, where FormatTimeStamp gives "-1".
TEST_F(TimeZoneTest, DefaultTemplateAndZeroTime) {
    EXPECT_EQ(Format(kStamp2008, nullptr), "2008-03-05 07:04:09");
    EXPECT_EQ(Format(0, "YYYY"), "");
    EXPECT_EQ(Format(0x80000000, "YYYY"), "");
}

// Five bytes hold four characters and the terminator, hence "2008". The buffer is filled with x
// beforehand, so a missing terminator would not pass unseen.
TEST_F(TimeZoneTest, OutputIsCutToTheBuffer) {
    char szSmall[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_STREQ(FormatTime(kStamp2008, "YYYY/MM/DD", szSmall, sizeof szSmall), "2008");
    // A template far longer than the buffer is cut as well.
    std::string strLong(1000, 'Y');
    char szBuffer[kTimeBufferSize];
    EXPECT_EQ(
        std::string(FormatTime(kStamp2008, strLong.c_str(), szBuffer, sizeof szBuffer)).size(),
        kTimeBufferSize - 1);
}
} // namespace
