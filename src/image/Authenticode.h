#pragma once
// Whether a PKCS#7 certificate record's signature covers this file: the
// Authenticode digest of the file (every byte but the CheckSum field, the
// certificate table's directory entry and the table itself) against the one
// the signature holds, and the signature's own links (AuthenticodeSignature.h).

#include "cmn/platform/Digest.h"
#include "image/AuthenticodeSignature.h"
#include "image/PeImage.h"

#include <optional>
#include <string>

enum class SignatureState {
    None,             // no PKCS#7 record
    DigestMatches,    // every link holds and the digest is this file's
    DigestDiffers,    // the signature holds, but over other bytes
    SignatureInvalid, // a link of the signature itself is broken, or it cannot be read
    NotVerified,      // this build has no verifier
};
// "none", "digest matches", "digest differs", "signature invalid", "not verified".
const char* SignatureStateText(SignatureState eState);

struct CAuthenticodeCheck {
    std::optional<CAuthenticodeSignature> signature; // none: not decodable
    std::string strDigestName;   // "SHA-256"; empty for an algorithm we do not compute
    std::string strSignedDigest; // lower-case hex
    std::string strFileDigest;   // of this file; empty when it could not be computed
    bool bDigestMatches = false;
    SignatureState eState = SignatureState::SignatureInvalid;
};

// The check of the PKCS#7 record whose data (after the 8-byte header) lies at
// [dwDataOffset, dwDataOffset + cbData) of the certificate table.
CAuthenticodeCheck CheckAuthenticode(const CPeImage& image, std::uint32_t dwDataOffset,
                                     std::uint32_t cbData);
// The first PKCS#7 record's state, SignatureState::None without one; the
// signer's common name through pstrSigner when given.
SignatureState FirstSignatureState(const CPeImage& image, std::string* pstrSigner = nullptr);
// The Authenticode digest of the file behind the image; empty when it has no
// certificate table in the file or cannot be read.
std::vector<std::uint8_t> ComputeAuthenticodeDigest(const CPeImage& image, DigestKind eKind);
