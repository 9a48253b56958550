/*
 * The build without a decoder: it reports no signer for any input.
 */
#include "image/CertificateSigner.h"

bool CanDecodeSigners() {
    return false;
}

std::optional<CCertificateSigner> DecodePkcs7Signer(std::basic_string_view<std::uint8_t>) {
    return std::nullopt;
}
