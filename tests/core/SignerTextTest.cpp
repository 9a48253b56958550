// The one text of a signer's names and time, whichever library decoded them.

#include "image/SignerText.h"

#include <gtest/gtest.h>

namespace {
// Checks the text made from a decoded certificate name or signing time, on parts put together by
// hand, so that no signature decoder takes part. Text makes one string attribute, tagged 12
// (UTF8String) unless told otherwise; the cases nest attributes in RDNs and RDNs in a name, in
// stored order, and the parameterized test compares the whole output of FormatDistinguishedName
// with the expected string.
CNameAttribute Text(const char* pszOid, std::u32string strChars, int nTag = 12) {
    return CNameAttribute{pszOid, nTag, std::move(strChars), {}};
}

struct CNameCase {
    const char* pszName;
    CNameParts name;
    std::string strText;
};

class SignerNameText : public testing::TestWithParam<CNameCase> {};

TEST_P(SignerNameText, IsWrittenAsLinuxToolsPrintIt) {
    EXPECT_EQ(FormatDistinguishedName(GetParam().name), GetParam().strText);
}

// DER gives lengths up to 127 in one byte. 130 is past that, so the expected header is 04 81 82:
// the tag, one length byte to follow, and 0x82 = 130.
const std::vector<std::uint8_t> kLongContent(130, 0xAB);

std::string Repeated(const std::string& strText, std::size_t nTimes) {
    std::string strOut;
    for (std::size_t i = 0; i < nTimes; ++i)
        strOut += strText;
    return strOut;
}

// A type with no short name is written as its encoding, rebuilt from the characters by tag: U+5317
// under 30 gives 1E 02 53 17, "A" under 28 gives 1C 04 00 00 00 41. With tag -1 the content is
// already a whole encoding, so 30 03 02 01 05 gets no header in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignerNameText,
    testing::Values(
        CNameCase{"LastRdnFirst",
                  {{Text("2.5.4.6", U"CN", 19)}, {Text("2.5.4.10", U"O")}, {Text("2.5.4.3", U"C")}},
                  "CN=C,O=O,C=CN"},
        CNameCase{"MultiValuedRdnLastAttributeFirst",
                  {{Text("2.5.4.3", U"a"), Text("2.5.4.5", U"1", 19)}, {Text("2.5.4.11", U"u")}},
                  "OU=u,serialNumber=1+CN=a"},
        CNameCase{"SpecialsEscapedAnywhere",
                  {{Text("2.5.4.3", U"a,b+c\"d\\e<f>g;h=i#j")}},
                  "CN=a\\,b\\+c\\\"d\\\\e\\<f\\>g\\;h=i#j"},
        CNameCase{"HashAndBlankFirstBlankLast", {{Text("2.5.4.3", U"# x ")}}, "CN=\\# x\\ "},
        CNameCase{"ControlsAsHex",
                  {{Text("2.5.4.3", U"a\x01"
                                    U"b\x7F"
                                    U"c\x1F")}},
                  "CN=a\\01b\\7Fc\\1F"},
        CNameCase{
            "BeyondAsciiInUtf8", {{Text("2.5.4.3", U"é研\U0001F600", 30)}}, "CN=é研\U0001F600"},
        CNameCase{"EmptyValue", {{Text("2.5.4.3", U"")}}, "CN="},
        CNameCase{"UnknownTypeDottedWithItsEncoding",
                  {{Text("1.2.3.4", U"é", 12)},
                   {Text("1.2.3.5", U"\u5317", 30)},
                   {Text("1.2.3.6", U"A", 28)}},
                  "1.2.3.6=#1C0400000041,1.2.3.5=#1E02"
                  "5317,1.2.3.4=#0C02C3A9"},
        CNameCase{"ValueOfNoStringType",
                  {{CNameAttribute{"2.5.4.3", 4, {}, {0x01, 0x02}}},
                   {CNameAttribute{"2.5.4.10", -1, {}, {0x30, 0x03, 0x02, 0x01, 0x05}}}},
                  "O=#3003020105,CN=#04020102"},
        CNameCase{"LongEncodingLength",
                  {{CNameAttribute{"2.5.4.3", 4, {}, kLongContent}}},
                  "CN=#048182" + Repeated("AB", 130)},
        CNameCase{"NoRdns", {}, ""}),
    [](const testing::TestParamInfo<CNameCase>& caseInfo) {
        // Becomes part of the test's name, so a new case needs a unique name of letters, digits
        // and underscores.
        return std::string(caseInfo.param.pszName);
    });

TEST(SignerTimeText, DateAndTimeInUtc) {
    EXPECT_EQ(FormatSigningTime({2027, 1, 1, 8, 0, 0}), "2027-01-01 08:00:00 UTC");
    EXPECT_EQ(FormatSigningTime({1999, 12, 31, 23, 59, 59}), "1999-12-31 23:59:59 UTC");
}
} // namespace
