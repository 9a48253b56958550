#include "image/AuthenticodeSignature.h"

std::optional<CAuthenticodeSignature> DecodeAuthenticode(std::basic_string_view<std::uint8_t>) {
    return std::nullopt;
}
