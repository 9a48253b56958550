/*
 * Answers for builds without a verifier: nothing is decoded or checked.
 */
#include "image/AuthenticodeSignature.h"

bool CanVerifyAuthenticode() {
    return false;
}

std::optional<CAuthenticodeSignature> DecodeAuthenticode(std::basic_string_view<std::uint8_t>) {
    return std::nullopt;
}
