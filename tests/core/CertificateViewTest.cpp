// The certificate table read from the file behind the image: its records'
// nodes and views, and tables whose lengths or place lie.

#include "DirectoryViewTesting.h"
#include "image/AuthenticodeSignature.h"
#include "image/CertificateSigner.h"
#include "image/CertificateTable.h"
#include "views/PeTreeContent.h"

#include <gmock/gmock.h>

namespace {
// Builds small images with a certificate table behind their last byte and checks what the table
// walk, the tree nodes and the list view make of it. The fixture writes the table and points the
// data directory at it, with a false size or offset on request, so a test states only the lie it
// needs. Records are a hand-made header with filler bytes or with signed data from a fixture file.
// A view's index is its record's position in the table.
constexpr int kCertificateKind = static_cast<int>(NodeKind::Certificate);

// A record: its length, revision 2.0, its type, then cbData bytes.
ByteVector Record(std::uint32_t dwLength, std::uint16_t wType, std::size_t cbData) {
    // dwLength is not checked against cbData, which lets a caller forge it: Record(0, 2, 16) is 24
    // bytes long but claims 0.
    ByteVector bytes(8 + cbData, 0x30);
    PutU32(bytes, 0, dwLength);
    PutU16(bytes, 4, 0x0200);
    PutU16(bytes, 6, wType);
    return bytes;
}

class CertificateViewTest : public CDirectoryViewTest {
protected:
    // Appends the table behind the file's last byte; returns its file offset.
    std::uint32_t LoadWithTable(const ByteVector& table,
                                std::optional<std::uint32_t> dwClaimedSize = std::nullopt,
                                std::uint32_t dwOffsetShift = 0) {
        CPeBuilder builder;
        // Directory 4 holds a file offset, not an RVA, since the table is not mapped. It is
        // rounded up to 8: a file of 0x404 bytes would get its table at 0x408.
        const auto dwOffset = static_cast<std::uint32_t>(AlignUp(builder.Layout().m_cbFile, 8));
        builder.SetDataDirectory(4, dwOffset + dwOffsetShift,
                                 dwClaimedSize.value_or(static_cast<std::uint32_t>(table.size())));
        // The bytes go to the unshifted offset; shift and claimed size change only the directory
        // entry.
        builder.PokeBytes(dwOffset, table);
        Load(builder);
        return dwOffset;
    }
    // Returns the node texts in tree order, and an empty vector if the tree has no security group.
    std::vector<std::string> CertificateNodes() {
        CPeTreeContent tree;
        BuildTree(tree, m_list.GetImage());
        std::vector<std::string> texts;
        for (const auto& pGroup : tree.Root()->vecChildren.at(1)->vecChildren)
            if (pGroup->strText == tree_text::kSecurityData)
                for (const auto& pNode : pGroup->vecChildren)
                    texts.push_back(pNode->strText);
        return texts;
    }
};
} // namespace

TEST_F(CertificateViewTest, RecordsOnEightByteBoundariesEachWithItsView) {
    ByteVector table = Record(8 + 13, 2, 13); // 21 bytes, padded to 24
    // Adds three zero bytes while dwLength stays 21, so the walk must round 21 up to 24 to find
    // the second record.
    table.resize(24);
    ByteVector second = Record(8 + 8, 1, 8);
    table.insert(table.end(), second.begin(), second.end());
    const std::uint32_t dwOffset = LoadWithTable(table);
    EXPECT_EQ(CertificateNodes(), (std::vector<std::string>{"WIN_CERTIFICATE (PKCS_SIGNED_DATA)",
                                                            "WIN_CERTIFICATE (X509)"}));
    // Four rows: the three header fields and the data.
    ASSERT_EQ(m_list.ShowView(kCertificateKind, 1), 4);
    // The second record starts 24 bytes into the table, and its length 0x10 is the 8-byte header
    // plus 8 data bytes.
    EXPECT_THAT(Row(0), testing::ElementsAre(Hex8(dwOffset + 24), "-", "DWORD  dwLength",
                                             "0x00000010", "本项的长度(字节)，含头部"));
    EXPECT_EQ(Row(1)[4], "版本  (WIN_CERT_REVISION_2_0)");
    EXPECT_EQ(Row(2)[4], "证书类型  (X509)");
    EXPECT_EQ(Row(3)[4], "证书数据  (8 字节)");
    // Two records have indexes 0 and 1, so 2 is past the end and gives no rows.
    EXPECT_EQ(m_list.ShowView(kCertificateKind, 2), 0);
}

struct CLyingTable {
    const char* pszName;
    ByteVector table;
    // Counts the lying record too, as the walk keeps it for the view to explain.
    std::size_t cEntries;
    const char* pszLengthNote; // of the last record's view
};

// The base fixture already derives from testing::Test, so only the parameter interface is added.
class CertificateLies : public CertificateViewTest,
                        public testing::WithParamInterface<CLyingTable> {};

TEST_P(CertificateLies, EndsAndSaysWhy) {
    LoadWithTable(GetParam().table);
    const CCertificateList list = WalkCertificates(m_list.GetImage().GetCertificateTable());
    ASSERT_EQ(list.vecEntries.size(), GetParam().cEntries);
    m_list.ShowView(kCertificateKind, static_cast<int>(GetParam().cEntries) - 1);
    EXPECT_EQ(Row(0)[4], GetParam().pszLengthNote);
}

// The last two tables are 16 bytes long and claim far more. 0xFFFFFFFF is also the case where
// rounding up to 8 in 32 bits would wrap to 0 and leave the walk standing still.
INSTANTIATE_TEST_SUITE_P(Cases, CertificateLies,
                         testing::Values(
                             // A length of 0 would never move on.
                             CLyingTable{"LengthZero", Record(0, 2, 16), 1,
                                         "本项的长度(字节)，含头部；短于头部，证书表到此为止"},
                             CLyingTable{"LengthBeyondTable", Record(0x7FFFFFFF, 2, 8), 1,
                                         "本项的长度(字节)，含头部；超出证书表的末尾"},
                             CLyingTable{"LengthMax", Record(0xFFFFFFFF, 2, 8), 1,
                                         "本项的长度(字节)，含头部；超出证书表的末尾"}),
                         [](const testing::TestParamInfo<CLyingTable>& caseInfo) {
                             // gtest allows only letters, digits and underscores here, and names
                             // must be unique.
                             return std::string(caseInfo.param.pszName);
                         });

TEST_F(CertificateViewTest, TableBeyondTheFileIsNotReadAndTheViewSaysSo) {
    const ByteVector table = Record(16, 2, 8);
    // The table ends the file, so a size above its 16 bytes reaches outside. With 0xFFFFFFFF,
    // offset plus size would also wrap in 32 bits: 0x400 would give 0x3FF, which looks inside.
    for (std::uint32_t dwSize : {0x1000u, 0xFFFFFFFFu}) {
        LoadWithTable(table, dwSize);
        EXPECT_TRUE(m_list.GetImage().GetCertificateTable().empty());
        // One node without a type remains, so that the view has a place to explain the unreadable
        // table.
        EXPECT_EQ(CertificateNodes(), (std::vector<std::string>{"WIN_CERTIFICATE"}));
        ASSERT_EQ(m_list.ShowView(kCertificateKind, 0), 1);
        EXPECT_THAT(Row(0)[4], testing::StartsWith("证书表不在文件之内，无法读取"));
    }
    // Here the size is true and the offset lies nearly 2 GiB too far on.
    LoadWithTable(table, std::nullopt, 0x7FFF0000);
    EXPECT_TRUE(m_list.GetImage().GetCertificateTable().empty());
}

TEST_F(CertificateViewTest, NoGroupWithoutTheEntry) {
    // An absent entry differs from an unreadable table: no node and no explaining row.
    Load(CPeBuilder());
    EXPECT_TRUE(CertificateNodes().empty());
    EXPECT_EQ(m_list.ShowView(kCertificateKind, 0), 0);
}

// signature/signed-data.p7 is signed data made by openssl smime with a
// self-signed certificate (EXPECTED.md says how); the signer is read from it.
TEST_F(CertificateViewTest, SignedDataNamesItsSignerAndSigningTime) {
    if (!CanDecodeSigners())
        GTEST_SKIP() << "built without OpenSSL";
    const ByteVector der = ReadFileBytes(FixturePath("signature/signed-data.p7"));
    ASSERT_FALSE(der.empty());
    // Makes the header only, with a length that already counts the DER bytes appended next.
    ByteVector table = Record(static_cast<std::uint32_t>(8 + der.size()), 2, 0);
    table.insert(table.end(), der.begin(), der.end());
    LoadWithTable(table);
    // The four record rows, then two names, the signing time and the Authenticode state.
    ASSERT_EQ(m_list.ShowView(kCertificateKind, 0), 8);
    const std::string strName = "CN=Lumvex Fixture Signer,O=Lumvex Test Works,C=CN";
    EXPECT_THAT(Row(4), testing::ElementsAre("", "-", "Signer.Subject", strName, "签名者"));
    // The certificate is self-signed, so the same name appears again.
    EXPECT_EQ(Row(5)[3], strName);
    EXPECT_EQ(Row(6)[3], "2026-12-18 22:19:14 UTC");
    // Signed data of any content but SpcIndirectDataContent signs no file.
    EXPECT_EQ(Row(7)[2], "Authenticode");
    // Without a verifier the row stays but gives no verdict.
    EXPECT_EQ(Row(7)[3], CanVerifyAuthenticode() ? "signature invalid" : "not verified");
}

TEST_F(CertificateViewTest, SignedDataThatIsNoneSaysSo) {
    if (!CanDecodeSigners())
        GTEST_SKIP() << "built without OpenSSL";
    ByteVector der = ReadFileBytes(FixturePath("signature/signed-data.p7"));
    der.resize(der.size() / 2); // cut: no DER decoder may read past it
    // The length fits the cut data, so the record itself is sound and only the PKCS#7 content
    // fails.
    ByteVector table = Record(static_cast<std::uint32_t>(8 + der.size()), 2, 0);
    table.insert(table.end(), der.begin(), der.end());
    LoadWithTable(table);
    // One row for the failed decoding replaces the three signer rows, hence 6 instead of 8.
    ASSERT_EQ(m_list.ShowView(kCertificateKind, 0), 6);
    EXPECT_EQ(Row(4)[4], "无法解码的 PKCS#7 签名数据");
    EXPECT_EQ(Row(5)[3], CanVerifyAuthenticode() ? "signature invalid" : "not verified");
}
