#include "cmn/platform/Digest.h"

#include <array>

std::string LowerHexText(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string strText;
    strText.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        strText.push_back(kDigits[b >> 4]);
        strText.push_back(kDigits[b & 0x0F]);
    }
    return strText;
}

std::string DigestHexOf(DigestKind eKind, std::string_view text) {
    CDigest digest(eKind);
    digest.Update(text);
    return LowerHexText(digest.Finish());
}

namespace {
struct CDigestFacts {
    DigestKind eKind;
    const char* pszOid;
    const char* pszName;
};
constexpr std::array<CDigestFacts, 5> kDigests{{
    {DigestKind::Md5, "1.2.840.113549.2.5", "MD5"},
    {DigestKind::Sha1, "1.3.14.3.2.26", "SHA-1"},
    {DigestKind::Sha256, "2.16.840.1.101.3.4.2.1", "SHA-256"},
    {DigestKind::Sha384, "2.16.840.1.101.3.4.2.2", "SHA-384"},
    {DigestKind::Sha512, "2.16.840.1.101.3.4.2.3", "SHA-512"},
}};
} // namespace

std::optional<DigestKind> DigestKindOfOid(std::string_view strOid) {
    for (const CDigestFacts& facts : kDigests)
        if (strOid == facts.pszOid)
            return facts.eKind;
    return std::nullopt;
}

const char* DigestName(DigestKind eKind) {
    for (const CDigestFacts& facts : kDigests)
        if (facts.eKind == eKind)
            return facts.pszName;
    return "?";
}
