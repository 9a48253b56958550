// The Authenticode links checked with crypt32: the message decoded by
// CryptMsg*, SpcIndirectDataContent by CryptDecodeObjectEx, messageDigest
// compared with our own hash of the content (Wine's CMSG_CTRL_VERIFY_SIGNATURE
// does not compare it), the signature over the signed attributes verified by
// CMSG_CTRL_VERIFY_SIGNATURE, and each carried certificate by
// CryptVerifyCertificateSignature.

#include "image/AuthenticodeSignature.h"
#include "image/SignerText.h"

#include "cmn/platform/Digest.h"
#include "cmn/platform/SignedData.h"
#include "cmn/platform/WideText_win32.h"

#include <windows.h>

#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Certificate and message encodings are passed together, because CryptMsgOpenToDecode needs both
// and the certificate calls accept the pair.
constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr const char* kSpcIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";

// HCRYPTMSG and HCERTSTORE are void pointers, so a unique_ptr to void can own them; it skips the
// deleter for null, which is what a failed open returns.
struct CMsgClose {
    void operator()(void* h) const { CryptMsgClose(h); }
};
struct CStoreClose {
    void operator()(void* h) const { CertCloseStore(h, 0); }
};
struct CLocalFree {
    void operator()(void* p) const { LocalFree(p); }
};
using CMsg = std::unique_ptr<void, CMsgClose>;

// A message parameter's bytes; empty when there is none.
std::vector<BYTE> MsgParam(HCRYPTMSG hMsg, DWORD dwType, DWORD dwIndex = 0) {
    DWORD cb = 0;
    // The first call, without a buffer, only asks for the size; the second one fills the bytes.
    if (!CryptMsgGetParam(hMsg, dwType, dwIndex, nullptr, &cb) || cb == 0)
        return {};
    std::vector<BYTE> bytes(cb);
    if (!CryptMsgGetParam(hMsg, dwType, dwIndex, bytes.data(), &cb))
        return {};
    // The second call may write less than was asked for, so cb now holds the true length.
    // Shrinking does not reallocate, which matters because structures returned here hold pointers
    // into this same buffer.
    bytes.resize(cb);
    return bytes;
}

// CryptDecodeObjectEx into a block LocalFree gives back.
template <typename T>
std::unique_ptr<T, CLocalFree> Decode(LPCSTR pszType, const BYTE* pData, DWORD cb) {
    void* pDecoded = nullptr;
    DWORD cbDecoded = 0;
    // The flag makes crypt32 allocate the structure and all it points to as one block, so a single
    // LocalFree releases everything. Pointers taken from the result die with it.
    if (!CryptDecodeObjectEx(kEncoding, pszType, pData, cb, CRYPT_DECODE_ALLOC_FLAG, nullptr,
                             &pDecoded, &cbDecoded))
        return nullptr;
    return std::unique_ptr<T, CLocalFree>(static_cast<T*>(pDecoded));
}

// The name in the one text both builds write (image/SignerText.h).
std::string NameText(const CERT_NAME_BLOB& name) {
    return FormatDistinguishedName(DecodeNameParts({name.pbData, name.cbData}));
}

std::string TimeText(const FILETIME& ft) {
    SYSTEMTIME st{};
    // FILETIME counts in UTC and this call applies no time zone, so the suffix below holds. A
    // value it cannot convert gives an empty text.
    if (!FileTimeToSystemTime(&ft, &st))
        return {};
    char szText[64];
    std::snprintf(szText, sizeof szText, "%04u-%02u-%02u %02u:%02u:%02u UTC", st.wYear, st.wMonth,
                  st.wDay, st.wHour, st.wMinute, st.wSecond);
    return szText;
}

std::string CommonName(PCCERT_CONTEXT pCert) {
    wchar_t szName[1024] = {};
    // An array, not a literal, because the parameter is a pointer to non-const void.
    char szOid[] = szOID_COMMON_NAME;
    // The returned count includes the terminating null, so 1 means that the certificate has no
    // such name.
    if (CertGetNameStringW(pCert, CERT_NAME_ATTR_TYPE, 0, szOid, szName, 1024) <= 1)
        return {};
    return Utf8FromWide(szName);
}

// Compares names only; whether the issuer's key really made the signature is left to SignedBy.
bool IssuedBy(PCCERT_CONTEXT pCert, PCCERT_CONTEXT pIssuer) {
    return CertCompareCertificateName(kEncoding, &pCert->pCertInfo->Issuer,
                                      &pIssuer->pCertInfo->Subject) != 0;
}

// Checks the signature against pIssuer's public key alone; names and validity dates play no part.
bool SignedBy(PCCERT_CONTEXT pCert, PCCERT_CONTEXT pIssuer) {
    return CryptVerifyCertificateSignature(0, kEncoding, pCert->pbCertEncoded, pCert->cbCertEncoded,
                                           &pIssuer->pCertInfo->SubjectPublicKeyInfo) != 0;
}

// As the OpenSSL side orders them: the signer's chain, then the rest.
std::vector<CCarriedCertificate> CarriedCertificates(HCERTSTORE hStore, PCCERT_CONTEXT pSigner) {
    std::vector<PCCERT_CONTEXT> remaining;
    // The enumeration frees the context handed back to it, so each one kept needs its own
    // reference. The signer is left out here because it opens the order below.
    for (PCCERT_CONTEXT pCert = nullptr;
         (pCert = CertEnumCertificatesInStore(hStore, pCert)) != nullptr;)
        if (!CertCompareCertificate(kEncoding, pCert->pCertInfo, pSigner->pCertInfo))
            remaining.push_back(CertDuplicateCertificateContext(pCert));
    std::vector<PCCERT_CONTEXT> order{CertDuplicateCertificateContext(pSigner)};
    while (!remaining.empty()) {
        PCCERT_CONTEXT pLast = order.back();
        // Follows issuer names from the last certificate placed. With signer S issued by A, A by
        // the self-issued R, and the store giving R, T, A, the order becomes S, A, R, T.
        auto it = std::find_if(remaining.begin(), remaining.end(),
                               [pLast](PCCERT_CONTEXT p) { return IssuedBy(pLast, p); });
        // No issuer is left for the last one, so the first remaining certificate starts a new run.
        // Each pass moves one certificate over, so the loop ends even when names form a circle.
        if (it == remaining.end())
            it = remaining.begin();
        order.push_back(*it);
        remaining.erase(it);
    }
    std::vector<CCarriedCertificate> certificates;
    for (std::size_t i = 0; i < order.size(); ++i) {
        PCCERT_CONTEXT pCert = order[i];
        CCarriedCertificate certificate{NameText(pCert->pCertInfo->Subject),
                                        NameText(pCert->pCertInfo->Issuer),
                                        TimeText(pCert->pCertInfo->NotBefore),
                                        TimeText(pCert->pCertInfo->NotAfter),
                                        std::nullopt,
                                        false};
        PCCERT_CONTEXT pNext = i + 1 < order.size() ? order[i + 1] : nullptr;
        PCCERT_CONTEXT pIssuer = nullptr;
        // The neighbour is tried before the certificate itself. When neither name fits, pIssuer
        // stays null and bSignedByNext keeps its nullopt, meaning not checked rather than failed.
        if (pNext != nullptr && IssuedBy(pCert, pNext))
            pIssuer = pNext;
        else if (IssuedBy(pCert, pCert))
            pIssuer = pCert;
        // In S, A, R, T this is false for S and A, whose issuer comes next, and true for R, which
        // is its own issuer with T after it. A last certificate without a known issuer gives
        // false, both pointers being null.
        certificate.bEndsChain = pIssuer != pNext;
        if (pIssuer != nullptr)
            certificate.bSignedByNext = SignedBy(pCert, pIssuer);
        certificates.push_back(std::move(certificate));
    }
    // Everything from remaining has moved into order by now, so this releases each duplicated
    // reference exactly once.
    for (PCCERT_CONTEXT pCert : order)
        CertFreeCertificateContext(pCert);
    return certificates;
}

// The hash of the content's value, its SEQUENCE's tag and length left out as
// PKCS#7 hashes it: the elements as crypt32 splits them, one after another.
bool MessageDigestMatches(HCRYPTMSG hMsg, const CMSG_SIGNER_INFO& signer,
                          const std::vector<BYTE>& content) {
    auto kind = DigestKindOfOid(signer.HashAlgorithm.pszObjId);
    auto pElements = Decode<CRYPT_SEQUENCE_OF_ANY>(X509_SEQUENCE_OF_ANY, content.data(),
                                                   static_cast<DWORD>(content.size()));
    // Index 0, the first signer, the same one whose CMSG_SIGNER_INFO the caller passes in. Without
    // signed attributes there is no messageDigest to compare, and the result is false.
    const std::vector<BYTE> attributes = MsgParam(hMsg, CMSG_SIGNER_AUTH_ATTR_PARAM);
    if (!kind || !pElements || attributes.empty())
        return false;
    CDigest digest(*kind);
    // Each blob keeps its own tag and length; only the outer header drops out. Content 30 06 02 01
    // 05 02 01 07 is hashed as the six bytes 02 01 05 02 01 07.
    for (DWORD i = 0; i < pElements->cValue; ++i)
        digest.Update(pElements->rgValue[i].pbData, pElements->rgValue[i].cbData);
    const std::vector<std::uint8_t> computed = digest.Finish();
    const auto* pAttributes = reinterpret_cast<const CRYPT_ATTRIBUTES*>(attributes.data());
    for (DWORD i = 0; i < pAttributes->cAttr; ++i) {
        const CRYPT_ATTRIBUTE& attr = pAttributes->rgAttr[i];
        // The first messageDigest attribute with exactly one value decides; one with several
        // values or none is passed over.
        if (std::strcmp(attr.pszObjId, szOID_PKCS_9_MESSAGE_DIGEST) != 0 || attr.cValue != 1)
            continue;
        auto pValue = Decode<CRYPT_DATA_BLOB>(X509_OCTET_STRING, attr.rgValue[0].pbData,
                                              attr.rgValue[0].cbData);
        // The lengths must agree before memcmp, which would otherwise read past the shorter one.
        // An empty computed hash counts as no match.
        return pValue && !computed.empty() && pValue->cbData == computed.size() &&
               std::memcmp(pValue->pbData, computed.data(), computed.size()) == 0;
    }
    return false;
}
} // namespace

bool CanVerifyAuthenticode() {
    return true;
}

// None means that the bytes are not signed indirect data or that the signer's certificate is not
// carried. Failed digest or signature checks still return a result, with the matching flag false.
std::optional<CAuthenticodeSignature> DecodeAuthenticode(std::basic_string_view<std::uint8_t> der) {
    // The upper bound keeps the casts of sizes to DWORD lossless.
    if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX))
        return std::nullopt;
    // Message type 0 lets crypt32 read the type from the data itself, which is why it is checked
    // afterwards. TRUE in the update marks these bytes as the whole message.
    CMsg msg(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    if (!msg || !CryptMsgUpdate(msg.get(), der.data(), static_cast<DWORD>(der.size()), TRUE))
        return std::nullopt;
    const std::vector<BYTE> type = MsgParam(msg.get(), CMSG_TYPE_PARAM);
    const std::vector<BYTE> innerType = MsgParam(msg.get(), CMSG_INNER_CONTENT_TYPE_PARAM);
    // The size is tested before the bytes are read as a DWORD, and the inner type before strcmp,
    // as an absent parameter comes back as an empty vector.
    if (type.size() != sizeof(DWORD) ||
        *reinterpret_cast<const DWORD*>(type.data()) != CMSG_SIGNED || innerType.empty() ||
        std::strcmp(reinterpret_cast<const char*>(innerType.data()), kSpcIndirectDataOid) != 0)
        return std::nullopt;
    const std::vector<BYTE> content = MsgParam(msg.get(), CMSG_CONTENT_PARAM);
    auto pIndirect = Decode<SPC_INDIRECT_DATA_CONTENT>(
        SPC_INDIRECT_DATA_CONTENT_STRUCT, content.data(), static_cast<DWORD>(content.size()));
    const std::vector<BYTE> signerBytes = MsgParam(msg.get(), CMSG_SIGNER_INFO_PARAM);
    if (!pIndirect || signerBytes.empty())
        return std::nullopt;
    // A view into signerBytes, as are the blobs copied to wanted below, so that vector must stay
    // alive and unchanged until the function returns.
    const auto& signer = *reinterpret_cast<const CMSG_SIGNER_INFO*>(signerBytes.data());
    // Declared after msg, so the store built from the message is closed before the message is.
    std::unique_ptr<void, CStoreClose> store(
        CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, msg.get()));
    if (!store)
        return std::nullopt;
    // The lookup matches on issuer and serial number only; the other fields can stay zero.
    CERT_INFO wanted{};
    wanted.Issuer = signer.Issuer;
    wanted.SerialNumber = signer.SerialNumber;
    PCCERT_CONTEXT pCert = CertGetSubjectCertificateFromStore(store.get(), kEncoding, &wanted);
    if (pCert == nullptr)
        return std::nullopt;

    CAuthenticodeSignature signature;
    signature.strDigestOid = pIndirect->DigestAlgorithm.pszObjId;
    signature.signedDigest.assign(pIndirect->Digest.pbData,
                                  pIndirect->Digest.pbData + pIndirect->Digest.cbData);
    // The two flags cover different links: this one ties the content to the signed attributes, the
    // next ties those attributes to the signer's key. Neither alone binds the content to the
    // signer.
    signature.bMessageDigestMatches = MessageDigestMatches(msg.get(), signer, content);
    signature.bSignatureVerifies =
        CryptMsgControl(msg.get(), 0, CMSG_CTRL_VERIFY_SIGNATURE, pCert->pCertInfo) != 0;
    signature.strSignerCn = CommonName(pCert);
    signature.certificates = CarriedCertificates(store.get(), pCert);
    // CarriedCertificates took its own reference, so this releases only the one from the lookup.
    CertFreeCertificateContext(pCert);
    return signature;
}
