// The stack formatters of the detail lists write what printf writes for the
// same formats, over the values where digits change in number.

#include "views/ShortText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr std::uint64_t kValues[] = {
    0,          1,          0xF,         0x10,        0xFF,
    0x100,      0xFFFF,     0x10000,     0xABCDEF,    0x7FFFFFFF,
    0x80000000, 0xFFFFFFFF, 0x100000000, 0x1FFFFFFFF, std::numeric_limits<std::uint64_t>::max()};

// The format must hold exactly one conversion, and that one of unsigned long long size; narrower
// arguments are widened by the parameter.
std::string Printed(const char* pszFormat, unsigned long long qwValue) {
    char szText[64];
    std::snprintf(szText, sizeof szText, pszFormat, qwValue);
    return szText;
}

TEST(ShortText, HexAndAddressTextsAreThoseOfPrintf) {
    for (std::uint64_t qwValue : kValues) {
        const auto dwValue = static_cast<std::uint32_t>(qwValue);
        SCOPED_TRACE(qwValue);
        // The second argument counts bytes, two digits each, and sets a minimum width only: 0x100
        // with 1 still gives 0x100.
        EXPECT_EQ(HexText(dwValue, 1).View(), Printed("0x%02llX", dwValue));
        EXPECT_EQ(HexText(dwValue, 2).View(), Printed("0x%04llX", dwValue));
        EXPECT_EQ(HexText(dwValue, 4).View(), Printed("0x%08llX", dwValue));
        // A width of 3 gets no padding at all, so 0xF stays 0xF.
        EXPECT_EQ(HexText(dwValue, 3).View(), Printed("0x%llX", dwValue));
        EXPECT_EQ(AddressText(qwValue).View(), Printed("0x%08llX", qwValue));
        CShortText entry;
        // The mask leaves at most four digits, so padding to six always shows: 0xABCDEF gives
        // 0x00CDEF.
        entry.Append("0x").AppendHex(qwValue & 0xFFFF, 6);
        EXPECT_EQ(entry.View(), Printed("0x%06llX", qwValue & 0xFFFF));
    }
}

// Both ways of writing sixteen digits (SSE2 where there is one), every
// nibble value in every place and the edge values among them.
TEST(ShortText, SixteenHexDigitsAreThoseOfPrintfBothWays) {
    std::vector<std::uint64_t> values(std::begin(kValues), std::end(kValues));
    // The shifted constant has a 0 digit at nPlace and known digits below it, so the OR keeps the
    // nibble as it is: place 3 with nibble 0xA gives 0xA123.
    for (int nPlace = 0; nPlace < 16; ++nPlace)
        for (std::uint64_t qwNibble = 0; qwNibble < 16; ++qwNibble)
            values.push_back((qwNibble << (4 * nPlace)) |
                             0x0123456789ABCDEFULL >> (60 - 4 * nPlace));
    for (const std::uint64_t qwValue : values) {
        SCOPED_TRACE(qwValue);
        char szFast[16];
        char szWords[16];
        CShortText::PutHexQword(szFast, qwValue);
        CShortText::PutHexQwordWords(szWords, qwValue);
        // The buffers hold sixteen digits and no terminator, hence the explicit length.
        EXPECT_EQ(std::string(szFast, 16), Printed("%016llX", qwValue));
        EXPECT_EQ(std::string(szWords, 16), Printed("%016llX", qwValue));
    }
}

TEST(ShortText, DecimalTextsAreThoseOfPrintf) {
    // The minimum has no positive counterpart in 64 bits, so a formatter that simply negates the
    // value would overflow on it.
    for (std::int64_t llValue :
         {std::int64_t{0}, std::int64_t{7}, std::int64_t{-1}, std::int64_t{65536},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        char szText[32];
        std::snprintf(szText, sizeof szText, "%lld", static_cast<long long>(llValue));
        EXPECT_EQ(DecimalText(llValue).View(), szText);
    }
}

// A hundred characters arrive ten at a time, so appends to an already full text are covered too.
// What is kept is the beginning.
TEST(ShortText, TextBeyondTheCapacityIsCut) {
    CShortText text;
    for (int i = 0; i < 10; ++i)
        text.Append("0123456789");
    EXPECT_EQ(text.View().size(), CShortText::kCapacity);
    EXPECT_EQ(text.View().substr(0, 12), "012345678901");
}
} // namespace
