#pragma once
// Whether a text holds a byte the output must escape, eight bytes at a time:
// most cells hold none, and then they are copied as they are.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace byte_scan {
inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when some byte of the word is below n (n at most 0x80).
constexpr std::uint64_t BytesBelow(std::uint64_t qwWord, std::uint8_t n) {
    return (qwWord - kOnes * n) & ~qwWord & kHighBits;
}
constexpr std::uint64_t BytesEqual(std::uint64_t qwWord, std::uint8_t byte) {
    return BytesBelow(qwWord ^ (kOnes * byte), 1);
}

// True when pred holds for a word or a byte of the text: pred sees each
// word, and each byte of the tail as a word of its own.
template <typename WordTest> bool AnyWord(std::string_view text, WordTest test) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t qwWord;
        std::memcpy(&qwWord, text.data() + i, 8);
        if (test(qwWord) != 0)
            return true;
    }
    for (; i < text.size(); ++i)
        if (test(static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) |
                 (kOnes & ~std::uint64_t{0xFF}) * 0x41) !=
            0) // padded with 'A', which needs nothing
            return true;
    return false;
}
} // namespace byte_scan

// A tab, line feed, carriage return or backslash: the text output escapes them.
inline bool HasTextEscape(std::string_view text) {
    using namespace byte_scan;
    return AnyWord(text, [](std::uint64_t w) {
        return BytesEqual(w, '\t') | BytesEqual(w, '\n') | BytesEqual(w, '\r') |
               BytesEqual(w, '\\');
    });
}

// A control character, a quote, a backslash or a byte of a multi-byte
// sequence: the JSON output leaves those to the library's rules.
inline bool HasJsonSpecial(std::string_view text) {
    using namespace byte_scan;
    return AnyWord(text, [](std::uint64_t w) {
        return (w & kHighBits) | BytesBelow(w, 0x20) | BytesEqual(w, '"') | BytesEqual(w, '\\');
    });
}
