#include "cmn/platform/SignedData.h"

#include <openssl/asn1.h>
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
struct CNameFree {
    void operator()(X509_NAME* pName) const { X509_NAME_free(pName); }
};
struct CSignerInfoFree {
    void operator()(PKCS7_SIGNER_INFO* pInfo) const { PKCS7_SIGNER_INFO_free(pInfo); }
};

// Characters per code unit of the string types a name's value may have, as
// their tags say; 0 for UTF-8, whose units vary.
int UnitWidth(int nTag) {
    switch (nTag) {
    case V_ASN1_UTF8STRING:
        return 0;
    case V_ASN1_NUMERICSTRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_T61STRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_VISIBLESTRING:
        return 1;
    case V_ASN1_UNIVERSALSTRING:
        return 4;
    case V_ASN1_BMPSTRING:
        return 2;
    default:
        return -1;
    }
}

// The code points of a UTF-8 text; none when it is not well formed.
std::optional<std::u32string> DecodeUtf8(const unsigned char* p, std::size_t cb) {
    std::u32string strChars;
    for (std::size_t i = 0; i < cb;) {
        const unsigned char b = p[i];
        const int nMore = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (nMore < 0 || cb - i <= static_cast<std::size_t>(nMore))
            return std::nullopt;
        char32_t ch = nMore == 0 ? b : b & (0x3F >> nMore);
        for (int k = 1; k <= nMore; ++k) {
            if ((p[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80)
                return std::nullopt;
            ch = ch << 6 | (p[i + static_cast<std::size_t>(k)] & 0x3F);
        }
        strChars.push_back(ch);
        i += static_cast<std::size_t>(nMore) + 1;
    }
    return strChars;
}

CNameAttribute AttributeOf(const X509_NAME_ENTRY* pEntry) {
    CNameAttribute attribute;
    char szOid[128];
    const int cchOid = OBJ_obj2txt(szOid, sizeof szOid, X509_NAME_ENTRY_get_object(pEntry), 1);
    if (cchOid > 0 && static_cast<std::size_t>(cchOid) < sizeof szOid)
        attribute.strOid.assign(szOid, static_cast<std::size_t>(cchOid));
    const ASN1_STRING* pValue = X509_NAME_ENTRY_get_data(pEntry);
    const int nType = ASN1_STRING_type(pValue);
    const unsigned char* pData = ASN1_STRING_get0_data(pValue);
    const auto cbData = static_cast<std::size_t>(ASN1_STRING_length(pValue));
    // Constructed values and those of other classes keep their whole encoding.
    if (nType < 0 || nType > V_ASN1_BMPSTRING || nType == V_ASN1_SEQUENCE || nType == V_ASN1_SET) {
        attribute.vecContent.assign(pData, pData + cbData);
        return attribute;
    }
    attribute.nTag = nType;
    const int nWidth = UnitWidth(nType);
    if (nWidth == 0) {
        if (auto chars = DecodeUtf8(pData, cbData)) {
            attribute.strChars = std::move(*chars);
            return attribute;
        }
    } else if (nWidth > 0 && cbData % static_cast<std::size_t>(nWidth) == 0) {
        // Big-endian units, each one character.
        for (std::size_t i = 0; i < cbData; i += static_cast<std::size_t>(nWidth)) {
            char32_t ch = 0;
            for (int k = 0; k < nWidth; ++k)
                ch = ch << 8 | pData[i + static_cast<std::size_t>(k)];
            attribute.strChars.push_back(ch);
        }
        return attribute;
    }
    attribute.vecContent.assign(pData, pData + cbData);
    return attribute;
}

CNameParts NameParts(const X509_NAME* pName) {
    CNameParts parts;
    int nLastSet = -1;
    for (int i = 0; pName != nullptr && i < X509_NAME_entry_count(pName); ++i) {
        const X509_NAME_ENTRY* pEntry = X509_NAME_get_entry(pName, i);
        const int nSet = X509_NAME_ENTRY_set(pEntry);
        if (parts.empty() || nSet != nLastSet)
            parts.emplace_back();
        nLastSet = nSet;
        parts.back().push_back(AttributeOf(pEntry));
    }
    return parts;
}

std::optional<CUtcTime> TimeOf(const ASN1_TYPE* pType) {
    if (pType == nullptr ||
        (pType->type != V_ASN1_UTCTIME && pType->type != V_ASN1_GENERALIZEDTIME))
        return std::nullopt;
    std::tm tmTime{};
    if (ASN1_TIME_to_tm(pType->value.utctime, &tmTime) != 1)
        return std::nullopt;
    return CUtcTime{tmTime.tm_year + 1900, tmTime.tm_mon + 1, tmTime.tm_mday,
                    tmTime.tm_hour,        tmTime.tm_min,     tmTime.tm_sec};
}

// The signing time: the signer's own attribute, else that of a countersigner.
std::optional<CUtcTime> SigningTime(PKCS7_SIGNER_INFO* pInfo) {
    if (auto time = TimeOf(PKCS7_get_signed_attribute(pInfo, NID_pkcs9_signingTime)))
        return time;
    const ASN1_TYPE* pCounter = PKCS7_get_attribute(pInfo, NID_pkcs9_countersignature);
    if (pCounter == nullptr || pCounter->type != V_ASN1_SEQUENCE)
        return std::nullopt;
    const unsigned char* p = pCounter->value.sequence->data;
    std::unique_ptr<PKCS7_SIGNER_INFO, CSignerInfoFree> pCounterInfo(
        d2i_PKCS7_SIGNER_INFO(nullptr, &p, pCounter->value.sequence->length));
    if (!pCounterInfo)
        return std::nullopt;
    return TimeOf(PKCS7_get_signed_attribute(pCounterInfo.get(), NID_pkcs9_signingTime));
}
} // namespace

bool CanDecodeSignedData() {
    return true;
}

CNameParts DecodeNameParts(std::basic_string_view<std::uint8_t> derName) {
    if (derName.empty() || derName.size() > static_cast<std::size_t>(LONG_MAX))
        return {};
    const unsigned char* p = derName.data();
    std::unique_ptr<X509_NAME, CNameFree> pName(
        d2i_X509_NAME(nullptr, &p, static_cast<long>(derName.size())));
    return pName ? NameParts(pName.get()) : CNameParts();
}

std::optional<CSignerParts> DecodeSignedDataSigner(std::basic_string_view<std::uint8_t> der) {
    if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX))
        return std::nullopt;
    const unsigned char* p = der.data();
    std::unique_ptr<PKCS7, CPkcs7Free> p7(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())));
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
    return CSignerParts{NameParts(X509_get_subject_name(pCert)),
                        NameParts(X509_get_issuer_name(pCert)), SigningTime(pInfo)};
}
