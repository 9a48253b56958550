/*
 * Decodes one PKCS#7 record with OpenSSL and tests the links inside it. DecodeAuthenticode parses
 * the outer structure, then the SpcIndirectDataContent within it through the ASN.1 templates
 * declared here, and looks up the first signer's certificate among those carried. Two links are
 * tested: the content's hash against the messageDigest attribute, and the signature over the
 * attributes with the certificate's key. A record of the wrong shape gives none, while a failed
 * link only leaves its flag false. Certificates and names are borrowed from the parsed PKCS7
 * object, so the result copies all it keeps before that object is freed.
 */
#include "image/AuthenticodeSignature.h"

#include "cmn/platform/SignedData.h"
#include "image/SignerText.h"

#include <openssl/asn1.h>
#include <openssl/asn1t.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>

// SpcIndirectDataContent, as Authenticode declares it:
//   SEQUENCE { data SEQUENCE { type OID, value ANY OPTIONAL },
//              messageDigest SEQUENCE { digestAlgorithm AlgorithmIdentifier, digest OCTET STRING }
//              }
// OpenSSL's template macros cast in C's way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wpedantic"
namespace {
struct SpcAttributeTypeAndOptionalValue {
    ASN1_OBJECT* type;
    ASN1_TYPE* value;
};
// Neither member is optional in the template, so after a successful decode both are set, and
// DecodeAuthenticode reads them without a null test.
struct SpcDigestInfo {
    X509_ALGOR* digestAlgorithm;
    ASN1_OCTET_STRING* digest;
};
struct SpcIndirectDataContent {
    SpcAttributeTypeAndOptionalValue* data;
    SpcDigestInfo* messageDigest;
};
} // namespace

// The templates tell OpenSSL's decoder how the structs above map to DER, so the entries must
// follow the order of the encoded SEQUENCE. A member marked ASN1_OPT stays null when the record
// omits it.
ASN1_SEQUENCE(SpcAttributeTypeAndOptionalValue) =
    {
        ASN1_SIMPLE(SpcAttributeTypeAndOptionalValue, type, ASN1_OBJECT),
        ASN1_OPT(SpcAttributeTypeAndOptionalValue, value, ASN1_ANY),
} ASN1_SEQUENCE_END(SpcAttributeTypeAndOptionalValue)

        ASN1_SEQUENCE(SpcDigestInfo) =
            {
                ASN1_SIMPLE(SpcDigestInfo, digestAlgorithm, X509_ALGOR),
                ASN1_SIMPLE(SpcDigestInfo, digest, ASN1_OCTET_STRING),
} ASN1_SEQUENCE_END(SpcDigestInfo)

                ASN1_SEQUENCE(SpcIndirectDataContent) =
                    {
                        ASN1_SIMPLE(SpcIndirectDataContent, data, SpcAttributeTypeAndOptionalValue),
                        ASN1_SIMPLE(SpcIndirectDataContent, messageDigest, SpcDigestInfo),
} ASN1_SEQUENCE_END(SpcIndirectDataContent)

                        namespace {
    // Wrapping the item in a function keeps the macro inside the region where its warnings are
    // off.
    const ASN1_ITEM* IndirectDataItem() {
        return ASN1_ITEM_rptr(SpcIndirectDataContent);
    }
    // This item writes the attributes as a SET but in the order received. Sorting them again could
    // change the bytes the signature was made over.
    const ASN1_ITEM* AttributesItem() {
        return ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY);
    }
} // namespace
#pragma GCC diagnostic pop

namespace {
constexpr const char* kSpcIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";

struct CPkcs7Free {
    void operator()(PKCS7* p) const { PKCS7_free(p); }
};
struct CBioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
// Frees the nested members too, by walking the same template that allocated them.
struct CIndirectDataFree {
    void operator()(SpcIndirectDataContent* p) const {
        ASN1_item_free(reinterpret_cast<ASN1_VALUE*>(p), IndirectDataItem());
    }
};
struct CMdContextFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct COpenSslFree {
    void operator()(unsigned char* p) const { OPENSSL_free(p); }
};

// The last argument of OBJ_obj2txt asks for the dotted number even when OpenSSL knows a name, so
// the text can be compared with kSpcIndirectDataOid.
std::string OidText(const ASN1_OBJECT* pObject) {
    char szText[128] = {};
    if (pObject == nullptr || OBJ_obj2txt(szText, sizeof szText, pObject, 1) <= 0)
        return {};
    return szText;
}

// The name in the one text both builds write (image/SignerText.h).
std::string NameText(const X509_NAME* pName) {
    // The DER bytes belong to the name and are not freed here.
    const unsigned char* pDer = nullptr;
    std::size_t cbDer = 0;
    if (pName == nullptr || X509_NAME_get0_der(pName, &pDer, &cbDer) != 1)
        return {};
    return FormatDistinguishedName(DecodeNameParts({pDer, cbDer}));
}

std::string CommonName(const X509_NAME* pName) {
    // Searching from -1 finds the first common name; a missing entry falls through the next lines
    // as null and ends as an empty string.
    const int nIndex = X509_NAME_get_index_by_NID(pName, NID_commonName, -1);
    const X509_NAME_ENTRY* pEntry = nIndex >= 0 ? X509_NAME_get_entry(pName, nIndex) : nullptr;
    const ASN1_STRING* pData = pEntry != nullptr ? X509_NAME_ENTRY_get_data(pEntry) : nullptr;
    unsigned char* pUtf8 = nullptr;
    const int cb = pData != nullptr ? ASN1_STRING_to_UTF8(&pUtf8, pData) : -1;
    if (cb < 0)
        return {};
    // Owned before the string is built, so the buffer OpenSSL allocated is freed even if that
    // throws.
    std::unique_ptr<unsigned char, COpenSslFree> owner(pUtf8);
    return std::string(reinterpret_cast<const char*>(pUtf8), static_cast<std::size_t>(cb));
}

std::string TimeText(const ASN1_TIME* pTime) {
    std::tm tmTime{};
    // The null test matters: ASN1_TIME_to_tm takes null to mean the current time, which would then
    // appear as a certificate date.
    if (pTime == nullptr || ASN1_TIME_to_tm(pTime, &tmTime) != 1)
        return {};
    char szText[64];
    std::strftime(szText, sizeof szText, "%Y-%m-%d %H:%M:%S UTC", &tmTime);
    return szText;
}

// The bytes of an ASN.1 value without its tag and length: what PKCS#7 hashes
// of content that is not plain data.
std::optional<std::basic_string_view<std::uint8_t>> ContentOctets(const ASN1_STRING* pDer) {
    const unsigned char* p = ASN1_STRING_get0_data(pDer);
    const long cbAll = ASN1_STRING_length(pDer);
    long cbInner = 0;
    int nTag = 0, nClass = 0;
    const unsigned char* pStart = p;
    // ASN1_get_object moves p past the tag and length and sets bit 0x80 on an error. For the bytes
    // 30 03 02 01 05 it leaves p at 02 with cbInner 3, and the result is those last three bytes.
    if ((ASN1_get_object(&p, &cbInner, &nTag, &nClass, cbAll) & 0x80) != 0 ||
        cbInner > cbAll - (p - pStart))
        return std::nullopt;
    return std::basic_string_view<std::uint8_t>(p, static_cast<std::size_t>(cbInner));
}

bool Hash(const EVP_MD* pMd, std::basic_string_view<std::uint8_t> bytes,
          std::vector<std::uint8_t>& digest) {
    unsigned int cb = 0;
    // Sized for the longest digest, then cut to what was written: for SHA-256, from 64 bytes to
    // 32.
    digest.resize(EVP_MAX_MD_SIZE);
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &cb, pMd, nullptr) != 1)
        return false;
    digest.resize(cb);
    return true;
}

// The hash of the signed content against the signed attribute messageDigest.
bool MessageDigestMatches(PKCS7_SIGNER_INFO* pInfo, const EVP_MD* pMd,
                          std::basic_string_view<std::uint8_t> content) {
    ASN1_OCTET_STRING* pAttribute = PKCS7_digest_from_attributes(pInfo->auth_attr);
    std::vector<std::uint8_t> digest;
    if (pAttribute == nullptr || !Hash(pMd, content, digest))
        return false;
    // Lengths are compared first, so memcmp stays within both buffers.
    return static_cast<std::size_t>(ASN1_STRING_length(pAttribute)) == digest.size() &&
           std::memcmp(ASN1_STRING_get0_data(pAttribute), digest.data(), digest.size()) == 0;
}

// The signature covers the signed attributes as a DER SET, not the content.
bool SignatureVerifies(PKCS7_SIGNER_INFO* pInfo, const EVP_MD* pMd, X509* pCert) {
    // PKCS#7 also allows a signature directly over the content, without signed attributes; such a
    // record does not verify here.
    if (pInfo->auth_attr == nullptr || sk_X509_ATTRIBUTE_num(pInfo->auth_attr) <= 0 ||
        pInfo->enc_digest == nullptr)
        return false;
    unsigned char* pAttributes = nullptr;
    // The attributes are encoded anew because the record stores them under a context tag, while
    // the signature was made over them with the SET tag. OpenSSL allocates the output, since
    // pAttributes is null.
    const int cbAttributes = ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(pInfo->auth_attr),
                                           &pAttributes, AttributesItem());
    if (cbAttributes <= 0)
        return false;
    std::unique_ptr<unsigned char, COpenSslFree> owner(pAttributes);
    std::unique_ptr<EVP_MD_CTX, CMdContextFree> pContext(EVP_MD_CTX_new());
    EVP_PKEY* pKey = X509_get0_pubkey(pCert);
    // OpenSSL answers 1 only for a good signature and zero or a negative value otherwise, so each
    // result is compared with 1 and not merely tested for nonzero.
    return pContext && pKey != nullptr &&
           EVP_DigestVerifyInit(pContext.get(), nullptr, pMd, nullptr, pKey) == 1 &&
           EVP_DigestVerify(pContext.get(), ASN1_STRING_get0_data(pInfo->enc_digest),
                            static_cast<std::size_t>(ASN1_STRING_length(pInfo->enc_digest)),
                            pAttributes, static_cast<std::size_t>(cbAttributes)) == 1;
}

// The record's certificates as chains: the signer's first, each followed by
// the one whose subject is its issuer; then the rest, chained the same way.
// A certificate set has no order of its own (DER sorts it).
std::vector<X509*> ChainOrder(STACK_OF(X509) * pCerts, X509* pSigner) {
    // The signer is left out by pointer, since it already opens the order and would otherwise be
    // listed twice.
    std::vector<X509*> remaining;
    for (int i = 0; pCerts != nullptr && i < sk_X509_num(pCerts); ++i)
        if (sk_X509_value(pCerts, i) != pSigner)
            remaining.push_back(sk_X509_value(pCerts, i));
    std::vector<X509*> order{pSigner};
    while (true) {
        X509* pLast = order.back();
        auto it = std::find_if(remaining.begin(), remaining.end(), [pLast](X509* pCandidate) {
            return X509_NAME_cmp(X509_get_subject_name(pCandidate), X509_get_issuer_name(pLast)) ==
                   0;
        });
        if (it == remaining.end() && remaining.empty())
            break;
        if (it == remaining.end())
            it = remaining.begin();
        // Copied before the erase, which invalidates the iterator.
        order.push_back(*it);
        remaining.erase(it);
    }
    return order;
}

// Compares names only; whether the issuer's key really made the signature is tested separately
// with X509_verify.
bool IssuedBy(X509* pCert, X509* pIssuer) {
    return X509_NAME_cmp(X509_get_issuer_name(pCert), X509_get_subject_name(pIssuer)) == 0;
}

std::vector<CCarriedCertificate> CarriedCertificates(STACK_OF(X509) * pCerts, X509* pSigner) {
    const std::vector<X509*> order = ChainOrder(pCerts, pSigner);
    std::vector<CCarriedCertificate> certificates;
    for (std::size_t i = 0; i < order.size(); ++i) {
        X509* pCert = order[i];
        CCarriedCertificate certificate{NameText(X509_get_subject_name(pCert)),
                                        NameText(X509_get_issuer_name(pCert)),
                                        TimeText(X509_get0_notBefore(pCert)),
                                        TimeText(X509_get0_notAfter(pCert)),
                                        std::nullopt,
                                        false};
        X509* pNext = i + 1 < order.size() ? order[i + 1] : nullptr;
        X509* pIssuer = nullptr;
        // The next certificate is tried before the certificate itself. When neither carries the
        // issuer's name, pIssuer stays null and bSignedByNext stays none, which is not the same as
        // a failed signature.
        if (pNext != nullptr && IssuedBy(pCert, pNext))
            pIssuer = pNext;
        else if (IssuedBy(pCert, pCert))
            pIssuer = pCert;
        // A self-issued root followed by an unrelated certificate has itself as issuer, so it ends
        // its chain; a signer followed by its issuer does not.
        certificate.bEndsChain = pIssuer != pNext;
        EVP_PKEY* pKey = pIssuer != nullptr ? X509_get0_pubkey(pIssuer) : nullptr;
        // X509_verify tests the signature alone, not validity dates or whether the issuer may sign
        // certificates.
        if (pKey != nullptr)
            certificate.bSignedByNext = X509_verify(pCert, pKey) == 1;
        certificates.push_back(std::move(certificate));
    }
    return certificates;
}
} // namespace

bool CanVerifyAuthenticode() {
    return true;
}

std::optional<CAuthenticodeSignature> DecodeAuthenticode(std::basic_string_view<std::uint8_t> der) {
    // d2i_PKCS7 takes its length as a long, which has 32 bits on some platforms, so larger sizes
    // are refused before the cast.
    if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX))
        return std::nullopt;
    // d2i_PKCS7 advances the pointer it is given, hence a copy. Bytes after the parsed structure
    // are ignored.
    const unsigned char* p = der.data();
    std::unique_ptr<PKCS7, CPkcs7Free> p7(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())));
    // The members of d share one union, so the type must be known to be signed data before d.sign
    // is read.
    if (!p7 || PKCS7_type_is_signed(p7.get()) == 0 || p7->d.sign == nullptr ||
        p7->d.sign->contents == nullptr ||
        OidText(p7->d.sign->contents->type) != kSpcIndirectDataOid)
        return std::nullopt;
    // OpenSSL has no content type of its own for this OID and keeps the value in d.other as a
    // generic ASN.1 value. Its tag is tested before value.sequence, another union member, is read.
    const ASN1_TYPE* pContent = p7->d.sign->contents->d.other;
    if (pContent == nullptr || pContent->type != V_ASN1_SEQUENCE)
        return std::nullopt;
    const ASN1_STRING* pContentDer = pContent->value.sequence;
    // The stored sequence still has its tag and length, which the template decoder needs but the
    // content's hash must leave out; ContentOctets strips them for the hash.
    const unsigned char* pIndirect = ASN1_STRING_get0_data(pContentDer);
    std::unique_ptr<SpcIndirectDataContent, CIndirectDataFree> pData(
        reinterpret_cast<SpcIndirectDataContent*>(ASN1_item_d2i(
            nullptr, &pIndirect, ASN1_STRING_length(pContentDer), IndirectDataItem())));
    auto content = ContentOctets(pContentDer);
    STACK_OF(PKCS7_SIGNER_INFO)* pInfos = PKCS7_get_signer_info(p7.get());
    if (!pData || !content || pInfos == nullptr || sk_PKCS7_SIGNER_INFO_num(pInfos) <= 0)
        return std::nullopt;
    // Only the first signer is examined. Its certificate is found by issuer and serial number
    // together, as a serial number is unique only within one issuer.
    PKCS7_SIGNER_INFO* pInfo = sk_PKCS7_SIGNER_INFO_value(pInfos, 0);
    X509* pCert =
        pInfo->issuer_and_serial == nullptr
            ? nullptr
            : X509_find_by_issuer_and_serial(p7->d.sign->cert, pInfo->issuer_and_serial->issuer,
                                             pInfo->issuer_and_serial->serial);
    if (pCert == nullptr)
        return std::nullopt;

    CAuthenticodeSignature signature;
    const SpcDigestInfo* pDigest = pData->messageDigest;
    signature.strDigestOid = OidText(pDigest->digestAlgorithm->algorithm);
    const unsigned char* pSigned = ASN1_STRING_get0_data(pDigest->digest);
    signature.signedDigest.assign(pSigned, pSigned + ASN1_STRING_length(pDigest->digest));
    // The signer's digest algorithm hashes the content and the attributes.
    const EVP_MD* pMd =
        pInfo->digest_alg != nullptr ? EVP_get_digestbyobj(pInfo->digest_alg->algorithm) : nullptr;
    // With a digest algorithm OpenSSL does not know, both flags stay false, but the signer and the
    // certificates are still reported.
    if (pMd != nullptr) {
        signature.bMessageDigestMatches = MessageDigestMatches(pInfo, pMd, *content);
        signature.bSignatureVerifies = SignatureVerifies(pInfo, pMd, pCert);
    }
    signature.strSignerCn = CommonName(X509_get_subject_name(pCert));
    signature.certificates = CarriedCertificates(p7->d.sign->cert, pCert);
    return signature;
}
