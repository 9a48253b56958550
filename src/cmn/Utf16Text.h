#pragma once
// Little-endian UTF-16 out of an image, as the UTF-8 every text inside holds.

#include <cstdint>
#include <string>
#include <string_view>

// Pairs of bytes as UTF-16 units; a unit without its partner, a lone
// surrogate or an odd last byte becomes U+FFFD, so no input is lost silently.
std::string Utf16ToUtf8(std::basic_string_view<std::uint8_t> bytes);
