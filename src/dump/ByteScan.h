#pragma once
// Whether a text may hold a byte the output must escape, eight bytes at a
// time: most cells hold none, and are then copied as they are.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace byte_scan {
inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when some byte of the word is below n (n at most 0x80); never
// zero when one is.
constexpr std::uint64_t BytesBelow(std::uint64_t qwWord, std::uint8_t n) {
    return (qwWord - kOnes * n) & ~qwWord & kHighBits;
}
constexpr std::uint64_t BytesEqual(std::uint64_t qwWord, std::uint8_t byte) {
    return BytesBelow(qwWord ^ (kOnes * byte), 1);
}
// The text's escapes, and the control characters between them (not the
// zero, which ends each text of a row in the list's store).
constexpr std::uint64_t MayNeedTextEscape(std::uint64_t qwWord) {
    return BytesBelow(qwWord ^ (kOnes * 0x08), '\r' - 0x08 + 1) | BytesEqual(qwWord, '\\');
}
constexpr std::uint64_t MayNeedJsonEscape(std::uint64_t qwWord) {
    return BytesBelow(qwWord, 0x20) | (qwWord & kHighBits) | BytesEqual(qwWord, '"') |
           BytesEqual(qwWord, '\\');
}

// Whether test finds something in a word of the text, eight bytes at a time;
// a text of eight bytes or more ends in a word that overlaps the one before.
template <typename WordTest> inline bool AnyWord(std::string_view text, WordTest test) {
    const char* p = text.data();
    const std::size_t cb = text.size();
    if (cb < 8) {
        std::uint64_t qwWord = kOnes * 'A'; // needs nothing in either output
        std::memcpy(&qwWord, p, cb);
        return test(qwWord) != 0;
    }
    std::uint64_t qwFound = 0;
    for (std::size_t i = 0; i + 8 < cb; i += 8) {
        std::uint64_t qwWord;
        std::memcpy(&qwWord, p + i, 8);
        qwFound |= test(qwWord);
    }
    std::uint64_t qwLast;
    std::memcpy(&qwLast, p + cb - 8, 8);
    return (qwFound | test(qwLast)) != 0;
}
} // namespace byte_scan

// False only when the text holds no tab, line feed, carriage return or
// backslash; true may also mean another control character.
inline bool MayNeedTextEscape(std::string_view text) {
    return byte_scan::AnyWord(
        text, [](std::uint64_t qwWord) { return byte_scan::MayNeedTextEscape(qwWord); });
}
// False only when the text is printable ASCII without a quote or backslash.
inline bool MayNeedJsonEscape(std::string_view text) {
    return byte_scan::AnyWord(
        text, [](std::uint64_t qwWord) { return byte_scan::MayNeedJsonEscape(qwWord); });
}
