#pragma once
// Who signed a file: the signer of a PKCS#7 signed-data record, as far as
// this build can decode it (cmn/platform/SignedData.h), in the texts every
// build writes alike (image/SignerText.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CCertificateSigner {
    std::string strSubject;     // the signer's certificate's subject, "CN=…,O=…"
    std::string strIssuer;      // and its issuer
    std::string strSigningTime; // "2026-12-18 22:19:14 UTC", empty without one
};

// False when the build has no decoder: the view then says so.
bool CanDecodeSigners();
// The first signer of the DER bytes; none when they are no signed data that
// names its signer's certificate.
std::optional<CCertificateSigner> DecodePkcs7Signer(std::basic_string_view<std::uint8_t> der);
