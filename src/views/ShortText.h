#pragma once
// A short cell text built on the stack: the fixed formats of the lists
// ("0x%08X", "0x%04X", "0x%02X", decimal counts) without printf and without a
// heap allocation; the list copies it into its own store at once.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

// HexWord lays its digits out for a little-endian store.
static_assert(std::endian::native == std::endian::little);

class CShortText {
public:
    static constexpr std::size_t kCapacity = 48;

    CShortText() = default;
    std::string_view View() const { return {m_szText, m_nLength}; }
    operator std::string_view() const { return View(); }
    std::string ToString() const { return std::string(View()); }

    // Each cuts what would pass kCapacity; no fixed format comes near it.
    CShortText& Append(std::string_view text) {
        const std::size_t cb =
            text.size() < kCapacity - m_nLength ? text.size() : kCapacity - m_nLength;
        std::memcpy(m_szText + m_nLength, text.data(), cb);
        m_nLength += cb;
        return *this;
    }
    // Upper-case hexadecimal digits, at least nMinDigits of them, no prefix.
    CShortText& AppendHex(std::uint64_t qwValue, int nMinDigits);
    CShortText& AppendDecimal(std::int64_t llValue);
    // "0x%08X", the commonest cell of all.
    CShortText& AppendHexDword(std::uint32_t dwValue) {
        if (kCapacity - m_nLength < 10)
            return Append("0x").AppendHex(dwValue, 8);
        m_szText[m_nLength] = '0';
        m_szText[m_nLength + 1] = 'x';
        const std::uint64_t qwText = HexWord(dwValue);
        std::memcpy(m_szText + m_nLength + 2, &qwText, sizeof qwText);
        m_nLength += 10;
        return *this;
    }
    // The eight upper-case hex digits of a 32-bit value as the bytes of one
    // word, most significant first in memory: each nibble spread to a byte of
    // its own, then turned into '0'..'9' or 'A'..'F' at once.
    static std::uint64_t HexWord(std::uint32_t dwValue) {
        std::uint64_t qwSpread = dwValue;
        qwSpread = ((qwSpread & 0xFFFF0000ULL) << 16) | (qwSpread & 0x0000FFFFULL);
        qwSpread = ((qwSpread & 0x0000FF000000FF00ULL) << 8) | (qwSpread & 0x000000FF000000FFULL);
        qwSpread = ((qwSpread & 0x00F000F000F000F0ULL) << 4) | (qwSpread & 0x000F000F000F000FULL);
        // 1 in each byte whose nibble is 10 or more: those go on from 'A', not ':'.
        const std::uint64_t qwLetters =
            ((qwSpread + 0x0606060606060606ULL) >> 4) & 0x0101010101010101ULL;
        const std::uint64_t qwDigits = qwSpread + 0x3030303030303030ULL + qwLetters * 7;
        // Byte k holds nibble k; the text starts with the most significant one.
        return __builtin_bswap64(qwDigits);
    }

    // The sixteen upper-case hex digits of a 64-bit value at p, most
    // significant first: each byte's two nibbles spread apart and turned
    // into digits sixteen at a time where the processor has SSE2.
    static void PutHexQword(char* p, std::uint64_t qwValue) {
#if defined(__SSE2__) && defined(__x86_64__)
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(qwValue)));
        const __m128i nibbleMask = _mm_set1_epi8(0x0F);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibbleMask);
        const __m128i low = _mm_and_si128(bytes, nibbleMask);
        const __m128i nibbles = _mm_unpacklo_epi8(high, low);
        // 'A' follows '9' by 8: 7 more for the nibbles 10 and up.
        const __m128i letters =
            _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8(7));
        const __m128i digits = _mm_add_epi8(nibbles, _mm_add_epi8(letters, _mm_set1_epi8('0')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), digits);
#else
        PutHexQwordWords(p, qwValue);
#endif
    }
    // The same from two HexWords, on any processor.
    static void PutHexQwordWords(char* p, std::uint64_t qwValue) {
        const std::uint64_t qwHigh = HexWord(static_cast<std::uint32_t>(qwValue >> 32));
        const std::uint64_t qwLow = HexWord(static_cast<std::uint32_t>(qwValue));
        std::memcpy(p, &qwHigh, sizeof qwHigh);
        std::memcpy(p + 8, &qwLow, sizeof qwLow);
    }

private:
    char m_szText[kCapacity];
    std::size_t m_nLength = 0;
};

// As FormatHex: "0x" and 2, 4, 8 or 16 digits for widths 1, 2, 4 and 8, else as
// many as needed.
inline CShortText HexText(std::uint64_t qwValue, int nWidth) {
    CShortText text;
    if (nWidth == 4) {
        text.AppendHexDword(static_cast<std::uint32_t>(qwValue));
    } else {
        const int nDigits = nWidth == 1 || nWidth == 2 || nWidth == 8 ? 2 * nWidth : 1;
        text.Append("0x").AppendHex(qwValue, nDigits);
    }
    return text;
}
// As FormatAddress: "0x" and at least eight digits.
inline CShortText AddressText(std::uint64_t qwAddress) {
    CShortText text;
    if (qwAddress <= 0xFFFFFFFF)
        text.AppendHexDword(static_cast<std::uint32_t>(qwAddress));
    else
        text.Append("0x").AppendHex(qwAddress, 8);
    return text;
}
// "%d" of a count.
CShortText DecimalText(std::int64_t llValue);
