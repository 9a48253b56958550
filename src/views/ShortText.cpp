#include "views/ShortText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

CShortText& CShortText::Append(std::string_view text) {
    const std::size_t cb = std::min(text.size(), kCapacity - m_nLength);
    std::memcpy(m_szText + m_nLength, text.data(), cb);
    m_nLength += cb;
    return *this;
}

CShortText& CShortText::AppendHex(std::uint64_t qwValue, int nMinDigits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int nNeeded = std::max(1, (static_cast<int>(std::bit_width(qwValue)) + 3) / 4);
    const int nDigits = std::max(nNeeded, std::min(nMinDigits, 16));
    char szDigits[16];
    for (int i = nDigits - 1; i >= 0; --i) {
        szDigits[i] = kDigits[qwValue & 0xF];
        qwValue >>= 4;
    }
    return Append(std::string_view(szDigits, static_cast<std::size_t>(nDigits)));
}

CShortText& CShortText::AppendDecimal(std::int64_t llValue) {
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
