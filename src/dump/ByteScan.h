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

// Copies the text to pDest, which has room for it, and tests its bytes in
// the same loads: a text of up to 16 bytes, as most cells are, is moved in
// two overlapping loads and stores of its own, without a call. Whether test
// found something.
template <typename WordTest>
inline bool CopyAndTest(char* pDest, std::string_view text, WordTest test) {
    const char* p = text.data();
    const std::size_t cb = text.size();
    if (cb > 16) {
        std::memcpy(pDest, p, cb);
        return AnyWord(text, test);
    }
    if (cb >= 8) {
        std::uint64_t qwFirst, qwLast;
        std::memcpy(&qwFirst, p, 8);
        std::memcpy(&qwLast, p + cb - 8, 8);
        std::memcpy(pDest, &qwFirst, 8);
        std::memcpy(pDest + cb - 8, &qwLast, 8);
        return (test(qwFirst) | test(qwLast)) != 0;
    }
    if (cb >= 4) {
        std::uint32_t dwFirst, dwLast;
        std::memcpy(&dwFirst, p, 4);
        std::memcpy(&dwLast, p + cb - 4, 4);
        std::memcpy(pDest, &dwFirst, 4);
        std::memcpy(pDest + cb - 4, &dwLast, 4);
        return test(dwFirst | std::uint64_t{dwLast} << 32) != 0;
    }
    if (cb == 0)
        return false;
    // One to three bytes: the first, the middle and the last cover them.
    const auto byFirst = static_cast<unsigned char>(p[0]);
    const auto byMiddle = static_cast<unsigned char>(p[cb / 2]);
    const auto byLast = static_cast<unsigned char>(p[cb - 1]);
    pDest[0] = p[0];
    pDest[cb / 2] = p[cb / 2];
    pDest[cb - 1] = p[cb - 1];
    // The other five bytes need nothing in either output.
    const std::uint64_t qwWord = (kOnes * 'A' & ~0xFFFFFFULL) | byFirst |
                                 std::uint64_t{byMiddle} << 8 | std::uint64_t{byLast} << 16;
    return test(qwWord) != 0;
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
// Each copies the text to pDest (room for text.size() bytes) and answers as
// the test above.
inline bool CopyMayNeedTextEscape(char* pDest, std::string_view text) {
    return byte_scan::CopyAndTest(
        pDest, text, [](std::uint64_t qwWord) { return byte_scan::MayNeedTextEscape(qwWord); });
}
inline bool CopyMayNeedJsonEscape(char* pDest, std::string_view text) {
    return byte_scan::CopyAndTest(
        pDest, text, [](std::uint64_t qwWord) { return byte_scan::MayNeedJsonEscape(qwWord); });
}
