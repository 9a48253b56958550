#include "cmn/platform/SignedData.h"

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

struct CLocalFree {
    void operator()(void* p) const { LocalFree(p); }
};
template <typename T> using CDecoded = std::unique_ptr<T, CLocalFree>;

// What crypt32 decodes into memory of its own (CRYPT_DECODE_ALLOC_FLAG).
template <typename T> CDecoded<T> Decode(LPCSTR pszType, const BYTE* pData, DWORD cbData) {
    void* pDecoded = nullptr;
    DWORD cbDecoded = 0;
    if (!CryptDecodeObjectEx(kEncoding, pszType, pData, cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr,
                             &pDecoded, &cbDecoded))
        return nullptr;
    return CDecoded<T>(static_cast<T*>(pDecoded));
}

// The ASN.1 tag of each value type crypt32 names.
int TagOfValueType(DWORD dwValueType) {
    switch (dwValueType) {
    case CERT_RDN_OCTET_STRING:
        return 4;
    case CERT_RDN_NUMERIC_STRING:
        return 18;
    case CERT_RDN_PRINTABLE_STRING:
        return 19;
    case CERT_RDN_TELETEX_STRING:
        return 20;
    case CERT_RDN_VIDEOTEX_STRING:
        return 21;
    case CERT_RDN_IA5_STRING:
        return 22;
    case CERT_RDN_GRAPHIC_STRING:
        return 25;
    case CERT_RDN_VISIBLE_STRING:
        return 26;
    case CERT_RDN_GENERAL_STRING:
        return 27;
    case CERT_RDN_UNIVERSAL_STRING:
        return 28;
    case CERT_RDN_BMP_STRING:
        return 30;
    case CERT_RDN_UTF8_STRING:
        return 12;
    default:
        return -1; // CERT_RDN_ENCODED_BLOB, CERT_RDN_ANY_TYPE: the whole encoding
    }
}

CNameAttribute AttributeOf(const CERT_RDN_ATTR& attr) {
    CNameAttribute attribute;
    if (attr.pszObjId != nullptr)
        attribute.strOid = attr.pszObjId;
    const DWORD dwType = attr.dwValueType & CERT_RDN_TYPE_MASK;
    attribute.nTag = TagOfValueType(dwType);
    const BYTE* pData = attr.Value.pbData;
    const DWORD cbData = pData == nullptr ? 0 : attr.Value.cbData;
    switch (dwType) {
    case CERT_RDN_NUMERIC_STRING:
    case CERT_RDN_PRINTABLE_STRING:
    case CERT_RDN_TELETEX_STRING:
    case CERT_RDN_IA5_STRING:
    case CERT_RDN_VISIBLE_STRING:
        // One byte, one character.
        attribute.strChars.assign(pData, pData + cbData);
        break;
    case CERT_RDN_UNIVERSAL_STRING:
        for (DWORD i = 0; i + 4 <= cbData; i += 4) {
            std::uint32_t dwChar = 0;
            std::memcpy(&dwChar, pData + i, 4);
            attribute.strChars.push_back(static_cast<char32_t>(dwChar));
        }
        break;
    case CERT_RDN_BMP_STRING:
        // UCS-2: each unit one character, as the type defines it.
        for (DWORD i = 0; i + 2 <= cbData; i += 2)
            attribute.strChars.push_back(static_cast<char32_t>(pData[i] | pData[i + 1] << 8));
        break;
    case CERT_RDN_UTF8_STRING: {
        // Decoded to UTF-16: surrogate pairs become the characters again.
        const auto* pUnits = reinterpret_cast<const wchar_t*>(pData);
        const DWORD cUnits = cbData / 2;
        for (DWORD i = 0; i < cUnits; ++i) {
            char32_t ch = static_cast<char16_t>(pUnits[i]);
            if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < cUnits) {
                const char32_t chLow = static_cast<char16_t>(pUnits[i + 1]);
                if (chLow >= 0xDC00 && chLow < 0xE000) {
                    ch = 0x10000 + ((ch - 0xD800) << 10) + (chLow - 0xDC00);
                    ++i;
                }
            }
            attribute.strChars.push_back(ch);
        }
        break;
    }
    default:
        attribute.vecContent.assign(pData, pData + cbData);
        break;
    }
    return attribute;
}

CNameParts NameParts(const CERT_NAME_BLOB& blob) {
    CNameParts parts;
    auto pInfo = Decode<CERT_NAME_INFO>(X509_NAME, blob.pbData, blob.cbData);
    if (!pInfo)
        return parts;
    for (DWORD i = 0; i < pInfo->cRDN; ++i) {
        const CERT_RDN& rdn = pInfo->rgRDN[i];
        if (rdn.cRDNAttr == 0)
            continue;
        parts.emplace_back();
        for (DWORD k = 0; k < rdn.cRDNAttr; ++k)
            parts.back().push_back(AttributeOf(rdn.rgRDNAttr[k]));
    }
    return parts;
}

const CRYPT_ATTRIBUTE* FindAttribute(const CRYPT_ATTRIBUTES& attributes, LPCSTR pszOid) {
    for (DWORD i = 0; i < attributes.cAttr; ++i)
        if (attributes.rgAttr[i].pszObjId != nullptr &&
            std::strcmp(attributes.rgAttr[i].pszObjId, pszOid) == 0 &&
            attributes.rgAttr[i].cValue > 0)
            return &attributes.rgAttr[i];
    return nullptr;
}

std::optional<CUtcTime> TimeOf(const CRYPT_ATTRIBUTES& attributes) {
    const CRYPT_ATTRIBUTE* pAttribute = FindAttribute(attributes, szOID_RSA_signingTime);
    if (pAttribute == nullptr)
        return std::nullopt;
    // UTCTime or GeneralizedTime, as the record has it.
    auto pTime = Decode<FILETIME>(X509_CHOICE_OF_TIME, pAttribute->rgValue[0].pbData,
                                  pAttribute->rgValue[0].cbData);
    SYSTEMTIME st{};
    if (!pTime || !FileTimeToSystemTime(pTime.get(), &st))
        return std::nullopt;
    return CUtcTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

// The signing time: the signer's own attribute, else that of a countersigner.
std::optional<CUtcTime> SigningTime(const CMSG_SIGNER_INFO& info) {
    if (auto time = TimeOf(info.AuthAttrs))
        return time;
    const CRYPT_ATTRIBUTE* pCounter = FindAttribute(info.UnauthAttrs, szOID_RSA_counterSign);
    if (pCounter == nullptr)
        return std::nullopt;
    auto pCounterInfo = Decode<CMSG_SIGNER_INFO>(PKCS7_SIGNER_INFO, pCounter->rgValue[0].pbData,
                                                 pCounter->rgValue[0].cbData);
    if (!pCounterInfo)
        return std::nullopt;
    return TimeOf(pCounterInfo->AuthAttrs);
}

struct CMessage {
    HCERTSTORE hStore = nullptr;
    HCRYPTMSG hMsg = nullptr;
    CMessage() = default;
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;
    ~CMessage() {
        if (hMsg != nullptr)
            CryptMsgClose(hMsg);
        if (hStore != nullptr)
            CertCloseStore(hStore, 0);
    }
};

struct CCertFree {
    void operator()(PCCERT_CONTEXT pCert) const { CertFreeCertificateContext(pCert); }
};

// The record's own length from its outer DER header, so that the padding the
// certificate table adds behind it is not taken for more content; the whole
// bytes when the header gives no definite length that fits.
std::size_t EncodedLength(std::basic_string_view<std::uint8_t> der) {
    if (der.size() < 2 || der[0] != 0x30)
        return der.size();
    const std::uint8_t bLength = der[1];
    if (bLength < 0x80)
        return std::min(der.size(), std::size_t{2} + bLength);
    const std::size_t cLengthBytes = bLength & 0x7F;
    if (cLengthBytes == 0 || cLengthBytes > 4 || der.size() < 2 + cLengthBytes)
        return der.size();
    std::size_t cbContent = 0;
    for (std::size_t i = 0; i < cLengthBytes; ++i)
        cbContent = cbContent << 8 | der[2 + i];
    const std::size_t cbHeader = 2 + cLengthBytes;
    return cbContent <= der.size() - cbHeader ? cbHeader + cbContent : der.size();
}
} // namespace

bool CanDecodeSignedData() {
    return true;
}

CNameParts DecodeNameParts(std::basic_string_view<std::uint8_t> derName) {
    if (derName.size() > MAXDWORD)
        return {};
    CERT_NAME_BLOB blob{static_cast<DWORD>(derName.size()), const_cast<BYTE*>(derName.data())};
    return NameParts(blob);
}

std::optional<CSignerParts> DecodeSignedDataSigner(std::basic_string_view<std::uint8_t> der) {
    const std::size_t cbDer = EncodedLength(der);
    if (cbDer == 0 || cbDer > MAXDWORD)
        return std::nullopt;
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(cbDer), const_cast<BYTE*>(der.data())};
    CMessage message;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_BLOB, &blob, CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr,
                          &message.hStore, &message.hMsg, nullptr))
        return std::nullopt;
    DWORD dwSigners = 0;
    DWORD cbCount = sizeof dwSigners;
    if (!CryptMsgGetParam(message.hMsg, CMSG_SIGNER_COUNT_PARAM, 0, &dwSigners, &cbCount) ||
        dwSigners == 0)
        return std::nullopt;
    DWORD cbInfo = 0;
    if (!CryptMsgGetParam(message.hMsg, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &cbInfo) ||
        cbInfo < sizeof(CMSG_SIGNER_INFO))
        return std::nullopt;
    // DWORD-aligned storage for the structure crypt32 writes with its pointers.
    std::vector<std::uint64_t> vecInfo((cbInfo + sizeof(std::uint64_t) - 1) /
                                       sizeof(std::uint64_t));
    if (!CryptMsgGetParam(message.hMsg, CMSG_SIGNER_INFO_PARAM, 0, vecInfo.data(), &cbInfo))
        return std::nullopt;
    const auto& info = *reinterpret_cast<const CMSG_SIGNER_INFO*>(vecInfo.data());
    // The signer's certificate, found among those the record carries by the
    // issuer and serial number the signer info names.
    CERT_INFO certInfo{};
    certInfo.Issuer = info.Issuer;
    certInfo.SerialNumber = info.SerialNumber;
    std::unique_ptr<const CERT_CONTEXT, CCertFree> pCert(CertFindCertificateInStore(
        message.hStore, kEncoding, 0, CERT_FIND_SUBJECT_CERT, &certInfo, nullptr));
    if (!pCert)
        return std::nullopt;
    return CSignerParts{NameParts(pCert->pCertInfo->Subject), NameParts(pCert->pCertInfo->Issuer),
                        SigningTime(info)};
}
