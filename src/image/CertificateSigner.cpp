/*
 * Turns the signer found in PKCS#7 bytes into display texts by joining the shared decoder to the
 * shared formatters; undecodable bytes give none, a missing signing time an empty text.
 */
#include "image/CertificateSigner.h"

#include "cmn/platform/SignedData.h"
#include "image/SignerText.h"

bool CanDecodeSigners() {
    return CanDecodeSignedData();
}

std::optional<CCertificateSigner> DecodePkcs7Signer(std::basic_string_view<std::uint8_t> der) {
    auto parts = DecodeSignedDataSigner(der);
    if (!parts)
        return std::nullopt;
    return CCertificateSigner{
        FormatDistinguishedName(parts->subject), FormatDistinguishedName(parts->issuer),
        parts->signingTime ? FormatSigningTime(*parts->signingTime) : std::string()};
}
