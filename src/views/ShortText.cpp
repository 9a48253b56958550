#include "views/ShortText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace {
// The two upper-case hex digits of every byte value.
constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t i = 0; i < 256; ++i) {
        pairs[2 * i] = kDigits[i >> 4];
        pairs[2 * i + 1] = kDigits[i & 0xF];
    }
    return pairs;
}();
} // namespace

CShortText& CShortText::AppendHex(std::uint64_t qwValue, int nMinDigits) {
    if (nMinDigits == 8 && qwValue <= 0xFFFFFFFF && kCapacity - m_nLength >= 8) {
        // The eight digits of every address and DWORD, in place.
        char* p = m_szText + m_nLength;
        for (int i = 6; i >= 0; i -= 2) {
            const std::size_t nPair = 2 * (qwValue & 0xFF);
            p[i] = kHexPairs[nPair];
            p[i + 1] = kHexPairs[nPair + 1];
            qwValue >>= 8;
        }
        m_nLength += 8;
        return *this;
    }
    const int nNeeded = std::max(1, (static_cast<int>(std::bit_width(qwValue)) + 3) / 4);
    const int nDigits = std::max(nNeeded, std::min(nMinDigits, 16));
    char szDigits[16];
    // Two digits per byte of the value, from the last digit back.
    int i = nDigits;
    for (; i >= 2; i -= 2) {
        const std::size_t nPair = 2 * (qwValue & 0xFF);
        szDigits[i - 2] = kHexPairs[nPair];
        szDigits[i - 1] = kHexPairs[nPair + 1];
        qwValue >>= 8;
    }
    if (i == 1)
        szDigits[0] = kHexPairs[2 * (qwValue & 0xF) + 1];
    return Append(std::string_view(szDigits, static_cast<std::size_t>(nDigits)));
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

CShortText HexText(std::uint32_t dwValue, int nWidth) {
    int nDigits = 1;
    if (nWidth == 1 || nWidth == 2 || nWidth == 4)
        nDigits = 2 * nWidth;
    CShortText text;
    text.Append("0x").AppendHex(dwValue, nDigits);
    return text;
}

CShortText AddressText(std::uint64_t qwAddress) {
    CShortText text;
    text.Append("0x").AppendHex(qwAddress, 8);
    return text;
}

CShortText DecimalText(std::int64_t llValue) {
    CShortText text;
    text.AppendDecimal(llValue);
    return text;
}
