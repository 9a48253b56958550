// Authenticode verification over files signed by osslsigncode at test time,
// and copies of them changed as an attacker would: every link is checked, so
// each change breaks the link it touches and osslsigncode agrees.

#include "image/Authenticode.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "SignedImages.h"
#include "TempFile.h"
#include "image/CertificateSigner.h"
#include "views/PeListCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
// Signs one fixture image once for the whole suite, then judges copies of it by the state computed
// from the loaded image, by the rows of the certificate view and by osslsigncode. A table pairs
// each alteration with the state it must give; the loop test runs all of it and the forged-file
// test borrows its last entry. An alteration works on a fresh copy of the shared signed bytes,
// which is written to a temporary file and loaded from there.
constexpr int kCertificateKind = static_cast<int>(NodeKind::Certificate);

class AuthenticodeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Starts empty and only supplies a path for the signed output. It lives until suite
        // teardown because the view test loads the image from that path again.
        s_signedFile = new CTempFile(ByteVector{}, ".exe");
        s_bSigned = SignImageFile(FixturePath("hello.exe"), s_signedFile->Path(), strError);
        if (s_bSigned)
            s_signed = ReadFileBytes(s_signedFile->Path());
    }
    static void TearDownTestSuite() {
        delete s_signedFile;
        s_signedFile = nullptr;
    }
    // A fatal failure here keeps gtest from running the test body, so after a failed signing no
    // test works on an empty s_signed.
    void SetUp() override { ASSERT_TRUE(s_bSigned) << strError; }

    // The row of the certificate view whose definition is strDefinition.
    std::vector<std::string> ViewRow(CPeListCtrl& list, const std::string& strDefinition) {
        // Columns count from 0: 2 is the definition, 3 the value, 4 the note. In the result, [0]
        // is therefore the value and [1] the note.
        for (int nRow = 0; nRow < list.RowCount(); ++nRow)
            if (list.CellText(nRow, 2) == strDefinition)
                return {list.CellText(nRow, 3), list.CellText(nRow, 4)};
        return {};
    }

    static inline CTempFile* s_signedFile = nullptr;
    static inline bool s_bSigned = false;
    static inline std::string strError;
    static inline ByteVector s_signed;
};

struct CChange {
    const char* pszName;
    // Edits the bytes in place. An ASSERT inside ends only the lambda, which must return void for
    // it; the calling test goes on.
    std::function<void(ByteVector&)> change;
    SignatureState eState;
};

const std::vector<CChange>& Changes() {
    // The forged digest must stay last: ForgedFileIsInvalidInTheViewToo takes it with back().
    static const std::vector<CChange> changes{
        {"unchanged", [](ByteVector&) {}, SignatureState::DigestMatches},
        // The digest leaves the CheckSum out: a signing tool rewrites it.
        {"CheckSum rewritten", [](ByteVector& f) { f[SignedLayoutOf(f).dwCheckSum] ^= 0x01; },
         SignatureState::DigestMatches},
        {"one byte of a section changed", [](ByteVector& f) { ASSERT_TRUE(ChangeSectionByte(f)); },
         SignatureState::DigestDiffers},
        {"a signed attribute changed", [](ByteVector& f) { ASSERT_TRUE(ChangeSignedAttribute(f)); },
         SignatureState::SignatureInvalid},
        // The section changed and the digest in SpcIndirectDataContent made to
        // fit it, the signed attributes untouched: only messageDigest shows it.
        {"digest forged to fit a changed file", [](ByteVector& f) { ASSERT_TRUE(ForgeDigest(f)); },
         SignatureState::SignatureInvalid},
    };
    return changes;
}
} // namespace

TEST_F(AuthenticodeTest, EachChangeBreaksItsLinkAsOsslsigncodeSays) {
    for (const CChange& c : Changes()) {
        ByteVector file = s_signed;
        c.change(file);
        CTempFile changed(file, ".exe");
        CPeImage image;
        ASSERT_EQ(image.LoadFile(changed.Path().c_str()), 0) << c.pszName;
        std::string strSigner;
        EXPECT_EQ(SignatureStateText(FirstSignatureState(image, &strSigner)),
                  std::string(SignatureStateText(c.eState)))
            << c.pszName;
        // The signer is expected by name in every case, even where the signature is invalid.
        EXPECT_EQ(strSigner, "Lumvex Test Signer") << c.pszName;
        // Only DigestMatches counts as verified, so osslsigncode must accept the first two entries
        // and refuse the other three.
        EXPECT_EQ(OsslsigncodeVerifies(changed.Path()), c.eState == SignatureState::DigestMatches)
            << c.pszName;
    }
}

TEST_F(AuthenticodeTest, ViewShowsTheDigestsTheLinksAndTheChain) {
    CPeListCtrl list;
    ASSERT_EQ(list.GetImage().LoadFile(s_signedFile->Path().c_str()), 0);
    ASSERT_GT(list.ShowView(kCertificateKind, 0), 0);
    // Computed from the file's bytes apart from the view, so the stored and the recomputed digest
    // are both held against a third value.
    const std::string strDigest = LowerHexText(OpensslAuthenticodeDigest(s_signed));
    EXPECT_EQ(ViewRow(list, "DigestAlgorithm")[0], "SHA-256");
    EXPECT_EQ(ViewRow(list, "SpcIndirectDataContent.Digest")[0], strDigest);
    EXPECT_EQ(ViewRow(list, "AuthenticodeDigest")[0], strDigest);
    EXPECT_EQ(ViewRow(list, "MessageDigest")[0], "是");
    EXPECT_EQ(ViewRow(list, "Signature")[0], "是");
    EXPECT_EQ(ViewRow(list, "SignatureState")[0], "digest matches");
    EXPECT_EQ(ViewRow(list, "Certificate[0].Subject")[0], "O=Lumvex,CN=Lumvex Test Signer");
    EXPECT_EQ(ViewRow(list, "Certificate[0].Issuer")[0], "O=Lumvex,CN=Lumvex Test Root");
    EXPECT_EQ(ViewRow(list, "Certificate[0].SignedByNext")[0], "是");
    EXPECT_EQ(ViewRow(list, "Certificate[1].Subject")[0], "O=Lumvex,CN=Lumvex Test Root");
    EXPECT_EQ(ViewRow(list, "Certificate[1].SelfSigned")[0], "是");
    EXPECT_FALSE(ViewRow(list, "Certificate[1].NotAfter")[0].empty());
    EXPECT_EQ(ViewRow(list, "Trust")[1], "不判断根证书是否可信");
}

TEST_F(AuthenticodeTest, ForgedFileIsInvalidInTheViewToo) {
    ByteVector file = s_signed;
    // The forged entry: section and stored digest were changed together.
    Changes().back().change(file);
    CTempFile forged(file, ".exe");
    CPeListCtrl list;
    ASSERT_EQ(list.GetImage().LoadFile(forged.Path().c_str()), 0);
    ASSERT_GT(list.ShowView(kCertificateKind, 0), 0);
    // These two agree because the forgery made them agree, so the verdict has to come from the
    // MessageDigest row below.
    EXPECT_EQ(ViewRow(list, "AuthenticodeDigest")[0],
              ViewRow(list, "SpcIndirectDataContent.Digest")[0]);
    EXPECT_EQ(ViewRow(list, "MessageDigest")[0], "否");
    EXPECT_EQ(ViewRow(list, "SignatureState")[0], "signature invalid");
}
