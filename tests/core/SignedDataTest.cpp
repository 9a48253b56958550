// The signer decoder behind the platform seam: OpenSSL in the Linux build,
// crypt32 in the Windows builds (these tests run under Wine there). One
// table for both, so both name the same signer in the same bytes.

#include "SignedRecords.h"

#include "cmn/platform/SignedData.h"
#include "image/CertificateSigner.h"

#include <gtest/gtest.h>

namespace {
class SignedDataSeam : public testing::TestWithParam<CSignedRecord> {
protected:
    void SetUp() override {
        if (!CanDecodeSignedData())
            GTEST_SKIP() << "built without a signature decoder";
    }
};

TEST_P(SignedDataSeam, NamesTheSignerInTheSameTexts) {
    const CSignedRecord& record = GetParam();
    const auto signer = DecodePkcs7Signer({record.m_der.data(), record.m_der.size()});
    ASSERT_EQ(signer.has_value(), record.m_signer.has_value());
    if (!signer)
        return;
    EXPECT_EQ(signer->strSubject, record.m_signer->m_strSubject);
    EXPECT_EQ(signer->strIssuer, record.m_signer->m_strIssuer);
    EXPECT_EQ(signer->strSigningTime, record.m_signer->m_strSigningTime);
}

INSTANTIATE_TEST_SUITE_P(Records, SignedDataSeam, testing::ValuesIn(SignedRecords()),
                         [](const testing::TestParamInfo<CSignedRecord>& caseInfo) {
                             return caseInfo.param.m_strName;
                         });

// The parts themselves: each string type comes with its tag and its
// characters, whatever the library holds them as.
TEST(SignedDataParts, EachAttributeWithItsTypeAndCharacters) {
    if (!CanDecodeSignedData())
        GTEST_SKIP() << "built without a signature decoder";
    const ByteVector der = SignedFixtureRecord();
    const auto parts = DecodeSignedDataSigner({der.data(), der.size()});
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->subject.size(), 10u);
    struct CExpected {
        std::size_t nRdn;
        std::size_t nAttribute;
        const char* pszOid;
        int nTag;
        std::u32string strChars;
    };
    const CExpected expected[] = {
        {0, 0, "2.5.4.6", 19, U"CN"},
        {1, 0, "2.5.4.8", 30, U"北京"},
        {2, 0, "2.5.4.7", 19, U"Haidian"},
        {3, 0, "2.5.4.17", 18, U"100080"},
        {5, 0, "2.5.4.11", 20, U"R&D"},
        {6, 0, "2.5.4.11", 12, U"研发部 "},
        {7, 1, "2.5.4.3", 12, U"#Lumvex \"Signed\" Fixture"},
        {8, 0, "1.2.840.113549.1.9.1", 22, U"signer@lumvex.example.org"},
        {9, 0, "1.3.6.1.4.1.55555.1", 12, U"extra"},
    };
    for (const CExpected& e : expected) {
        SCOPED_TRACE(e.pszOid);
        ASSERT_LT(e.nAttribute, parts->subject[e.nRdn].size());
        const CNameAttribute& attribute = parts->subject[e.nRdn][e.nAttribute];
        EXPECT_EQ(attribute.strOid, e.pszOid);
        EXPECT_EQ(attribute.nTag, e.nTag);
        EXPECT_TRUE(attribute.strChars == e.strChars);
        EXPECT_TRUE(attribute.vecContent.empty());
    }
    EXPECT_EQ(parts->subject[7].size(), 2u);
    EXPECT_EQ(parts->issuer.size(), 3u);
    EXPECT_EQ(parts->signingTime, (CUtcTime{2027, 1, 1, 8, 0, 0}));
}
} // namespace
