/*
 * Pins down how hexadecimal cell text becomes a number, a binary text and a decimal text. Tables
 * of input and expected output drive the parameterised suites, and each test takes its name from
 * its input text. The 32-bit and the 64-bit parser run over one table, so they have to agree on
 * prefixes, skipped characters and overflow. The binary and decimal steps are checked apart and
 * then chained through ConvertRadix.
 */
#include "TestNames.h"
#include "cmn/oxl_NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
struct HexTextCase {
    const char* pszText;
    std::uint32_t dwExpected;
};

class HexTextToNumberTest : public ::testing::TestWithParam<HexTextCase> {};

TEST_P(HexTextToNumberTest, GivesTheValueOfTheDigits) {
    EXPECT_EQ(HexTextToNumber(GetParam().pszText), GetParam().dwExpected);
}

// The cast drops the upper half before comparing: "0x123456789" keeps all nine digits in 64 bits,
// and its low half 0x23456789 is what the 32-bit parser gives after losing the oldest digit.
TEST_P(HexTextToNumberTest, SixtyFourBitVariantAgreesInTheLow32Bits) {
    EXPECT_EQ(static_cast<std::uint32_t>(HexTextToNumber64(GetParam().pszText)),
              GetParam().dwExpected);
}

INSTANTIATE_TEST_SUITE_P(
    CellTexts, HexTextToNumberTest,
    ::testing::Values(HexTextCase{"0x7C800000", 0x7C800000}, HexTextCase{"0X7C800000", 0x7C800000},
                      HexTextCase{"7C800000", 0x7C800000},
                      // Through the decimal text "-1".
                      HexTextCase{"0xFFFFFFFF", 0xFFFFFFFF}, HexTextCase{"0x80000000", 0x80000000},
                      HexTextCase{"0x00000000", 0}, HexTextCase{"", 0}, HexTextCase{"0x", 0},
                      // Lower-case letters are skipped.
                      HexTextCase{"0x1a", 1}, HexTextCase{"0xab", 0}, HexTextCase{"zz", 0},
                      // "0x" not at the start stays; only the 'x' is skipped.
                      HexTextCase{"10x5", 0x105},
                      // Only the first "0x" counts, and "0X" is not looked for then.
                      HexTextCase{"0x0X12", 0x12}, HexTextCase{"0X0x12", 0x12},
                      HexTextCase{"0x123456789", 0x23456789}, HexTextCase{"0x00400000", 0x400000},
                      HexTextCase{"0x000F6000", 0xF6000}, HexTextCase{" 0x10", 0x10}),
    [](const testing::TestParamInfo<HexTextCase>& paramInfo) {
        // GoogleTest takes only letters, digits and underscores in these names, so texts such as
        // "" and " 0x10" can't serve as they are.
        return TestName(paramInfo.param.pszText);
    });

TEST(HexTextToNumber64Test, KeepsAddressesBeyond32Bits) {
    // This value needs 47 bits; the 32-bit parser would keep only 0x34567000 of it.
    EXPECT_EQ(HexTextToNumber64("0x7F1234567000"), 0x7F1234567000ull);
    EXPECT_EQ(HexTextToNumber64("0xFFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFull);
    // Digits beyond the 16th push the oldest ones out.
    EXPECT_EQ(HexTextToNumber64("0x123456789ABCDEF01"), 0x23456789ABCDEF01ull);
    EXPECT_EQ(HexTextToNumber64(nullptr), 0u);
}

TEST(HexTextToNumberTest, NullTextIsZero) {
    EXPECT_EQ(HexTextToNumber(nullptr), 0u);
}

// One digit anywhere in the text is enough. Lower case counts here although HexTextToNumber skips
// it, so "a" passes this check and yet has the value 0 when parsed.
TEST(HasHexDigitTest, AcceptsEitherCaseAndNothingElse) {
    EXPECT_TRUE(HasHexDigit("xx7"));
    EXPECT_TRUE(HasHexDigit("a"));
    EXPECT_TRUE(HasHexDigit("F"));
    EXPECT_FALSE(HasHexDigit(""));
    EXPECT_FALSE(HasHexDigit("xyz-G "));
    EXPECT_FALSE(HasHexDigit("\xB5\xD8\xD6\xB7")); // bytes of a double-byte text
    EXPECT_FALSE(HasHexDigit(nullptr));
}

struct BinTextCase {
    const char* pszHex;
    const char* pszBin;
};

class HexToBinTextTest : public ::testing::TestWithParam<BinTextCase> {};

// The first digit loses its leading zeros and each later one fills four places: "5F" gives "101"
// and then "1111". In "3a3" the lower-case letter is skipped, so the parts are "11" and "0011".
TEST_P(HexToBinTextTest, GivesShortFirstDigitThenGroupsOfFour) {
    EXPECT_EQ(HexToBinText(GetParam().pszHex), GetParam().pszBin);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, HexToBinTextTest,
    ::testing::Values(BinTextCase{"00400000", "0"
                                              "0000"
                                              "0100"
                                              "0000"
                                              "0000"
                                              "0000"
                                              "0000"
                                              "0000"},
                      BinTextCase{"7", "111"}, BinTextCase{"8", "1000"},
                      BinTextCase{"5F", "1011111"}, BinTextCase{"C0", "11000000"},
                      BinTextCase{"", ""},
                      // Skipped characters leave the result empty for the next digit.
                      BinTextCase{"x3", "11"}, BinTextCase{"a3", "11"},
                      BinTextCase{"3a3", "110011"}),
    [](const testing::TestParamInfo<BinTextCase>& paramInfo) {
        return TestName(paramInfo.param.pszHex);
    });

struct DecTextCase {
    const char* pszBin;
    const char* pszDec;
};

class BinTextToDecTextTest : public ::testing::TestWithParam<DecTextCase> {};

// The sum wraps as a signed 32-bit number: a 1 followed by 31 zeros is -2147483648, and adding the
// other 31 bits, 2147483647 together, gives -1.
TEST_P(BinTextToDecTextTest, GivesTheSigned32BitSum) {
    EXPECT_EQ(BinTextToDecText(GetParam().pszBin), GetParam().pszDec);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, BinTextToDecTextTest,
    ::testing::Values(DecTextCase{"", "0"}, DecTextCase{"0", "0"}, DecTextCase{"101", "5"},
                      DecTextCase{"11111111111111111111111111111111", "-1"},
                      DecTextCase{"10000000000000000000000000000000", "-2147483648"},
                      // Beyond 32 digits the weight has wrapped to 0.
                      DecTextCase{"1"
                                  "00000000000000000000000000000101",
                                  "5"}),
    [](const testing::TestParamInfo<DecTextCase>& paramInfo) {
        return TestName(paramInfo.param.pszBin);
    });

// The result is signed because of the binary step: "7C800000" leaves bit 31 clear and stays
// positive, while "FFFFFFFF" becomes 32 ones and so "-1". An empty text passes through as an empty
// binary text, which counts as "0".
TEST(ConvertRadixTest, SixteenToTenGoesThroughTheBinaryText) {
    EXPECT_EQ(ConvertRadix("7C800000", 16, 10), "2088763392");
    EXPECT_EQ(ConvertRadix("FFFFFFFF", 16, 10), "-1");
    EXPECT_EQ(ConvertRadix("", 16, 10), "0");
}

// Two to ten gives the empty text even though BinTextToDecText alone turns "101" into "5". A
// caller can tell this from a converted zero, which is "0".
TEST(ConvertRadixTest, OtherRadicesGiveNoText) {
    EXPECT_EQ(ConvertRadix("101", 2, 10), "");
    EXPECT_EQ(ConvertRadix("10", 10, 16), "");
}
} // namespace
