/*
 * Appends numbers to the fixed buffer of a short text. Both methods have a quick path that writes
 * straight into the buffer when enough room is left, and a general one that builds the digits in a
 * local array and leaves the cutting to Append.
 */
#include "views/ShortText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

CShortText& CShortText::AppendHex(std::uint64_t qwValue, int nMinDigits) {
    // Four bits make a digit, rounded up: 0x1234 has 13 significant bits, so (13 + 3) / 4 = 4.
    // Zero has none, and max still gives it one digit.
    const int nNeeded = std::max(1, (static_cast<int>(std::bit_width(qwValue)) + 3) / 4);
    // The minimum is capped at 16, the size of szDigits below.
    const int nDigits = std::max(nNeeded, std::min(nMinDigits, 16));
    if (nDigits <= 8 && kCapacity - m_nLength >= 8) {
        // All eight digits go in, the leading ones shifted out first; the
        // length counts only the digits asked for.
        const std::uint64_t qwText =
            HexWord(static_cast<std::uint32_t>(qwValue)) >> (8 * (8 - nDigits));
        // For 0xAB with two digits, "000000AB" shifted by 48 bits leaves 'A' and 'B' in the first
        // two bytes. All eight bytes are stored regardless, hence the test for eight free ones.
        std::memcpy(m_szText + m_nLength, &qwText, sizeof qwText);
        m_nLength += static_cast<std::size_t>(nDigits);
        return *this;
    }
    char szDigits[16];
    const std::uint64_t qwLow = HexWord(static_cast<std::uint32_t>(qwValue));
    const std::uint64_t qwHigh = HexWord(static_cast<std::uint32_t>(qwValue >> 32));
    std::memcpy(szDigits, &qwHigh, sizeof qwHigh);
    std::memcpy(szDigits + 8, &qwLow, sizeof qwLow);
    // Takes the last nDigits of the sixteen, which drops the leading zeros nobody asked for.
    return Append(std::string_view(szDigits + 16 - nDigits, static_cast<std::size_t>(nDigits)));
}

CShortText& CShortText::AppendDecimal(std::int64_t llValue) {
    // Row numbers and counts: up to four digits without the general path.
    if (llValue >= 0 && llValue < 10000 && kCapacity - m_nLength >= 4) {
        auto nValue = static_cast<unsigned>(llValue);
        const std::size_t nDigits = nValue < 10 ? 1 : nValue < 100 ? 2 : nValue < 1000 ? 3 : 4;
        // Filled from the last digit backwards, as the remainder yields the lowest digit first.
        for (std::size_t i = nDigits; i > 0; --i) {
            m_szText[m_nLength + i - 1] = static_cast<char>('0' + nValue % 10);
            nValue /= 10;
        }
        m_nLength += nDigits;
        return *this;
    }
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room.
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, llValue);
    return Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

CShortText DecimalText(std::int64_t llValue) {
    CShortText text;
    text.AppendDecimal(llValue);
    return text;
}
