#include "SignedRecords.h"

#include "FileBytes.h"
#include "Fixtures.h"
#include "PeLayout.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::uint32_t kSecurityDirectory = 4;

const CExpectedSigner kSmimeSigner{"CN=Lumvex Fixture Signer,O=Lumvex Test Works,C=CN",
                                   "CN=Lumvex Fixture Signer,O=Lumvex Test Works,C=CN",
                                   "2026-12-18 22:19:14 UTC"};
// signature/make_certs.py: every string type of the subject decoded, the
// RDNs last first, the multi-valued one's attributes last first too.
const CExpectedSigner kFixtureSigner{
    "1.3.6.1.4.1.55555.1=#0C056578747261,emailAddress=signer@lumvex.example.org,"
    "CN=\\#Lumvex \\\"Signed\\\" Fixture+serialNumber=0042,OU=研发部\\ ,OU=R&D,"
    "O=Lumvex Test Works\\, Signing\\+Unit,postalCode=100080,L=Haidian,ST=北京,C=CN",
    "CN=Lumvex Fixture Root,O=Lumvex Test Works,C=CN", "2027-01-01 08:00:00 UTC"};

// The record with the signer info's serial number (the last place 0x2002 is
// encoded) changed, so that no certificate of the record matches it.
ByteVector WithoutSignerCertificate(ByteVector der) {
    constexpr std::array<std::uint8_t, 4> kSerial{0x02, 0x02, 0x20, 0x02};
    auto place = std::find_end(der.begin(), der.end(), kSerial.begin(), kSerial.end());
    if (place != der.end())
        place[3] = 0x03;
    return der;
}
} // namespace

ByteVector SignedFixtureRecord() {
    using namespace pe_layout;
    const ByteVector file = ReadFileBytes(FixturePath("signed.exe"));
    const std::uint32_t dwLfanew = GetU32(file, kLfanewOffset);
    const std::uint32_t dwEntry = dwLfanew + kOptionalHeaderOffset +
                                  optional_header::kDataDirectory +
                                  kSecurityDirectory * kDataDirectorySize;
    const std::uint32_t dwTable = GetU32(file, dwEntry);
    const std::uint32_t dwLength = GetU32(file, dwTable);
    const std::size_t nFirst = std::size_t{dwTable} + 8;
    const std::size_t nEnd = std::size_t{dwTable} + dwLength;
    if (dwLength < 8 || nEnd > file.size())
        return {};
    return ByteVector(file.begin() + static_cast<std::ptrdiff_t>(nFirst),
                      file.begin() + static_cast<std::ptrdiff_t>(nEnd));
}

std::vector<CSignedRecord> SignedRecords() {
    const ByteVector smime = ReadFileBytes(FixturePath("signature/signed-data.p7"));
    const ByteVector fixture = SignedFixtureRecord();
    ByteVector garbled = fixture;
    // A definite length far beyond the bytes.
    garbled[2] = 0x7F;
    return {
        {"OpensslSmime", smime, kSmimeSigner},
        {"OsslsigncodeFixture", fixture, kFixtureSigner},
        {"CutInHalf",
         ByteVector(fixture.begin(),
                    fixture.begin() + static_cast<std::ptrdiff_t>(fixture.size() / 2)),
         std::nullopt},
        {"LengthBeyondBytes", garbled, std::nullopt},
        {"SignerCertificateMissing", WithoutSignerCertificate(fixture), std::nullopt},
        {"OneByte", ByteVector{0x30}, std::nullopt},
        {"NoSequence", ByteVector(64, 0x41), std::nullopt},
    };
}
