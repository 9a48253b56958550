#include "views/ShortText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace {
// The eight upper-case hex digits of a 32-bit value, most significant first,
// computed in one 64-bit word: each nibble spread to a byte of its own, then
// turned into '0'..'9' or 'A'..'F' at once.
void WriteHex8(char* pDigits, std::uint32_t dwValue) {
    std::uint64_t qwSpread = dwValue;
    qwSpread = ((qwSpread & 0xFFFF0000ULL) << 16) | (qwSpread & 0x0000FFFFULL);
    qwSpread = ((qwSpread & 0x0000FF000000FF00ULL) << 8) | (qwSpread & 0x000000FF000000FFULL);
    qwSpread = ((qwSpread & 0x00F000F000F000F0ULL) << 4) | (qwSpread & 0x000F000F000F000FULL);
    // 1 in each byte whose nibble is 10 or more: those go on from 'A', not ':'.
    const std::uint64_t qwLetters =
        ((qwSpread + 0x0606060606060606ULL) >> 4) & 0x0101010101010101ULL;
    const std::uint64_t qwDigits = qwSpread + 0x3030303030303030ULL + qwLetters * 7;
    // Byte k holds nibble k; the text starts with the most significant one.
    const std::uint64_t qwText = __builtin_bswap64(qwDigits);
    std::memcpy(pDigits, &qwText, sizeof qwText);
}
} // namespace

CShortText& CShortText::AppendHex(std::uint64_t qwValue, int nMinDigits) {
    const int nNeeded = std::max(1, (static_cast<int>(std::bit_width(qwValue)) + 3) / 4);
    const int nDigits = std::max(nNeeded, std::min(nMinDigits, 16));
    if (nDigits == 8 && kCapacity - m_nLength >= 8) {
        // The eight digits of every address and DWORD, in place.
        WriteHex8(m_szText + m_nLength, static_cast<std::uint32_t>(qwValue));
        m_nLength += 8;
        return *this;
    }
    char szDigits[16];
    WriteHex8(szDigits + 8, static_cast<std::uint32_t>(qwValue));
    if (nDigits > 8)
        WriteHex8(szDigits, static_cast<std::uint32_t>(qwValue >> 32));
    return Append(std::string_view(szDigits + 16 - nDigits, static_cast<std::size_t>(nDigits)));
}

CShortText& CShortText::AppendDecimal(std::int64_t llValue) {
    // Row numbers and counts: up to four digits without the general path.
    if (llValue >= 0 && llValue < 10000 && kCapacity - m_nLength >= 4) {
        auto nValue = static_cast<unsigned>(llValue);
        const std::size_t nDigits = nValue < 10 ? 1 : nValue < 100 ? 2 : nValue < 1000 ? 3 : 4;
        for (std::size_t i = nDigits; i > 0; --i) {
            m_szText[m_nLength + i - 1] = static_cast<char>('0' + nValue % 10);
            nValue /= 10;
        }
        m_nLength += nDigits;
        return *this;
    }
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, llValue);
    return Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

CShortText& CShortText::AppendHexDword(std::uint32_t dwValue) {
    if (kCapacity - m_nLength < 10)
        return Append("0x").AppendHex(dwValue, 8);
    m_szText[m_nLength] = '0';
    m_szText[m_nLength + 1] = 'x';
    WriteHex8(m_szText + m_nLength + 2, dwValue);
    m_nLength += 10;
    return *this;
}

CShortText HexText(std::uint32_t dwValue, int nWidth) {
    CShortText text;
    if (nWidth == 4) {
        text.AppendHexDword(dwValue);
    } else {
        const int nDigits = nWidth == 1 || nWidth == 2 ? 2 * nWidth : 1;
        text.Append("0x").AppendHex(dwValue, nDigits);
    }
    return text;
}

CShortText AddressText(std::uint64_t qwAddress) {
    CShortText text;
    if (qwAddress <= 0xFFFFFFFF)
        text.AppendHexDword(static_cast<std::uint32_t>(qwAddress));
    else
        text.Append("0x").AppendHex(qwAddress, 8);
    return text;
}

CShortText DecimalText(std::int64_t llValue) {
    CShortText text;
    text.AppendDecimal(llValue);
    return text;
}
