#pragma once
// The signer of a PKCS#7 signed-data record, decoded by the system's own
// library: OpenSSL on Linux (SignedData_openssl.cpp), crypt32 on Windows
// (SignedData_win32.cpp), nothing where the build has neither
// (SignedData_none.cpp). The two libraries print names differently, so the
// seam hands over the parts only, attribute by attribute, and the core
// (image/SignerText.h) writes the one text both windows and the dump show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One attribute of a name: its type and its value.
struct CNameAttribute {
    std::string strOid;      // dotted, "2.5.4.3"
    int nTag = -1;           // the value's universal ASN.1 tag; -1 for any other encoding
    std::u32string strChars; // a string value's characters, as its type holds them
    std::vector<std::uint8_t> vecContent; // a value of another type: its content octets,
                                          // or with nTag -1 its whole encoding
};

// The relative distinguished names in the order the certificate encodes them
// (country first, as a rule); an RDN of several attributes is rare but legal.
using CNameParts = std::vector<std::vector<CNameAttribute>>;

// A time of the record, in UTC, as its UTCTime or GeneralizedTime says.
struct CUtcTime {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    friend bool operator==(const CUtcTime&, const CUtcTime&) = default;
};

struct CSignerParts {
    CNameParts subject; // of the signer's certificate
    CNameParts issuer;
    // The signer's signing-time attribute, else that of its first
    // countersigner (a time-stamp authority's); none when neither has one.
    std::optional<CUtcTime> signingTime;
};

// False when the build has no decoder.
bool CanDecodeSignedData();
// The parts of a DER-encoded Name (a certificate's subject or issuer); none
// when it cannot be decoded or the build has no decoder.
CNameParts DecodeNameParts(std::basic_string_view<std::uint8_t> derName);
// The first signer of the DER bytes and the certificate among the record's
// own that its issuer and serial number name; none when the bytes are no
// signed data or do not carry that certificate.
std::optional<CSignerParts> DecodeSignedDataSigner(std::basic_string_view<std::uint8_t> der);
