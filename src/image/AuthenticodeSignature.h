#pragma once
// What a PKCS#7 Authenticode signature says and whether its own links hold,
// decoded by the platform's library (OpenSSL on Linux, crypt32 on Windows):
// the digest SpcIndirectDataContent holds, whether that content's hash is the
// signed attribute messageDigest, whether the signature over the signed
// attributes verifies with the signer's certificate, and the certificates the
// record carries. Whether the digest fits the file is Authenticode.h's
// question; whether a root is trusted is not asked at all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CCarriedCertificate {
    std::string strSubject, strIssuer;     // "CN=…, O=…"
    std::string strNotBefore, strNotAfter; // "2026-12-18 22:19:14 UTC"
    // Whether the next certificate signed this one, or, where a chain ends,
    // whether it signed itself. None when its issuer is not carried.
    std::optional<bool> bSignedByNext;
    bool bEndsChain = false; // its issuer is not the next certificate
};

struct CAuthenticodeSignature {
    std::string strDigestOid;               // of SpcIndirectDataContent's DigestInfo, dotted
    std::vector<std::uint8_t> signedDigest; // the digest it holds of the file
    bool bMessageDigestMatches = false;     // the content's hash is the attribute messageDigest
    bool bSignatureVerifies = false;        // over the signed attributes, with the signer's key
    std::string strSignerCn;                // the signer's certificate's common name
    // The signer's chain first, each certificate followed by its issuer, then
    // any others the record carries.
    std::vector<CCarriedCertificate> certificates;
};

// False when the build has no verifier (neither OpenSSL nor crypt32): the
// state is then SignatureState::NotVerified.
bool CanVerifyAuthenticode();
// None when the bytes are no signed data whose content is SpcIndirectDataContent
// and whose signer's certificate they carry, or when the build has no decoder.
std::optional<CAuthenticodeSignature> DecodeAuthenticode(std::basic_string_view<std::uint8_t> der);
