/*
 * Decodes a PKCS#7 record with OpenSSL and turns its first signer into plain strings. The names
 * come from the signer's certificate inside the record, the time from the signer info's
 * attributes. It only decodes: no signature or certificate chain is verified, so the strings say
 * what the record claims. Pointers taken out of the parsed record belong to it, and the strings
 * are copied out before it is freed.
 */
#include "image/CertificateSigner.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <climits>
#include <ctime>
#include <memory>

namespace {
struct CPkcs7Free {
    void operator()(PKCS7* p7) const { PKCS7_free(p7); }
};
struct CBioFree {
    void operator()(BIO* pBio) const { BIO_free(pBio); }
};

// Prints the name into a memory BIO; empty when there is no name or printing fails.
std::string NameText(const X509_NAME* pName) {
    std::unique_ptr<BIO, CBioFree> pBio(BIO_new(BIO_s_mem()));
    // With ASN1_STRFLGS_ESC_MSB cleared, bytes above 127 are not escaped: an é stays two UTF-8
    // bytes instead of becoming \C3\A9.
    if (!pBio || pName == nullptr ||
        X509_NAME_print_ex(pBio.get(), pName, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0)
        return {};
    char* pData = nullptr;
    // The BIO keeps ownership of the data and adds no terminator, so the string is copied by
    // length while the BIO lives.
    const long cb = BIO_get_mem_data(pBio.get(), &pData);
    return cb > 0 ? std::string(pData, static_cast<std::size_t>(cb)) : std::string();
}

std::string TimeText(const ASN1_TYPE* pType) {
    // The value is a union, so the type is checked before it is read. A missing attribute arrives
    // as null.
    if (pType == nullptr ||
        (pType->type != V_ASN1_UTCTIME && pType->type != V_ASN1_GENERALIZEDTIME))
        return {};
    std::tm tmTime{};
    // Both time types share one underlying string type, so utctime serves for a GeneralizedTime
    // too. The result is in GMT, which is why the format can end in a fixed UTC.
    if (ASN1_TIME_to_tm(pType->value.utctime, &tmTime) != 1)
        return {};
    char szText[64];
    std::strftime(szText, sizeof szText, "%Y-%m-%d %H:%M:%S UTC", &tmTime);
    return szText;
}

// The signing time: the signer's own attribute, else that of a countersigner.
std::string SigningTime(PKCS7_SIGNER_INFO* pInfo) {
    std::string strTime = TimeText(PKCS7_get_signed_attribute(pInfo, NID_pkcs9_signingTime));
    if (!strTime.empty())
        return strTime;
    // A countersignature is an unsigned attribute whose value is a complete signer info of its
    // own, kept as an undecoded sequence, so it has to be parsed before its signing time can be
    // read.
    const ASN1_TYPE* pCounter = PKCS7_get_attribute(pInfo, NID_pkcs9_countersignature);
    if (pCounter == nullptr || pCounter->type != V_ASN1_SEQUENCE)
        return {};
    // d2i moves the pointer it is given, so it gets a copy and the sequence's own data pointer
    // stays put.
    const unsigned char* p = pCounter->value.sequence->data;
    PKCS7_SIGNER_INFO* pCounterInfo =
        d2i_PKCS7_SIGNER_INFO(nullptr, &p, pCounter->value.sequence->length);
    if (pCounterInfo == nullptr)
        return {};
    strTime = TimeText(PKCS7_get_signed_attribute(pCounterInfo, NID_pkcs9_signingTime));
    PKCS7_SIGNER_INFO_free(pCounterInfo);
    return strTime;
}
} // namespace

bool CanDecodeSigners() {
    return true;
}

std::optional<CCertificateSigner> DecodePkcs7Signer(std::basic_string_view<std::uint8_t> der) {
    // d2i takes the length as a long, which has only 32 bits on Windows; a larger size must not
    // reach the cast.
    if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX))
        return std::nullopt;
    const unsigned char* p = der.data();
    std::unique_ptr<PKCS7, CPkcs7Free> p7(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())));
    // d is a union as well: d.sign has a meaning only once the type is known to be signed data.
    if (!p7 || PKCS7_type_is_signed(p7.get()) == 0 || p7->d.sign == nullptr)
        return std::nullopt;
    STACK_OF(PKCS7_SIGNER_INFO)* pInfos = PKCS7_get_signer_info(p7.get());
    if (pInfos == nullptr || sk_PKCS7_SIGNER_INFO_num(pInfos) <= 0)
        return std::nullopt;
    PKCS7_SIGNER_INFO* pInfo = sk_PKCS7_SIGNER_INFO_value(pInfos, 0);
    // The signer's certificate, found among those the record carries by the
    // issuer and serial number the signer info names.
    X509* pCert =
        pInfo->issuer_and_serial == nullptr
            ? nullptr
            : X509_find_by_issuer_and_serial(p7->d.sign->cert, pInfo->issuer_and_serial->issuer,
                                             pInfo->issuer_and_serial->serial);
    if (pCert == nullptr)
        return std::nullopt;
    return CCertificateSigner{NameText(X509_get_subject_name(pCert)),
                              NameText(X509_get_issuer_name(pCert)), SigningTime(pInfo)};
}
