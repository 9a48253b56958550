#pragma once
// PKCS#7 signed-data records for the certificate tests: the real ones the
// fixtures hold and broken ones made from them. Every decoder behind the
// seam is shown the same table.

#include "LittleEndian.h"

#include <optional>
#include <string>
#include <vector>

// The signer a decoder must name, in the texts the views show.
struct CExpectedSigner {
    std::string m_strSubject;
    std::string m_strIssuer;
    std::string m_strSigningTime;
};

struct CSignedRecord {
    std::string m_strName;
    ByteVector m_der;
    std::optional<CExpectedSigner> m_signer; // none: no signer can be named
};

// The bytes of signed.exe's one certificate record behind its header, with
// the padding to eight bytes that the table keeps behind the DER.
ByteVector SignedFixtureRecord();
// signed-data.p7, signed.exe's record, and records cut, garbled or naming a
// certificate they do not carry.
std::vector<CSignedRecord> SignedRecords();
