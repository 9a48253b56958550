#include "cmn/platform/SignedData.h"

bool CanDecodeSignedData() {
    return false;
}

CNameParts DecodeNameParts(std::basic_string_view<std::uint8_t>) {
    return {};
}

std::optional<CSignerParts> DecodeSignedDataSigner(std::basic_string_view<std::uint8_t>) {
    return std::nullopt;
}
