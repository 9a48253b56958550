#pragma once
// A short cell text built on the stack: the fixed formats of the lists
// ("0x%08X", "0x%04X", "0x%02X", decimal counts) without printf and without a
// heap allocation; the list copies it into its own store at once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
    CShortText& AppendHexDword(std::uint32_t dwValue);

private:
    char m_szText[kCapacity];
    std::size_t m_nLength = 0;
};

// As FormatHex: "0x" and 2, 4 or 8 digits for widths 1, 2 and 4, else as many as needed.
CShortText HexText(std::uint32_t dwValue, int nWidth);
// As FormatAddress: "0x" and at least eight digits.
CShortText AddressText(std::uint64_t qwAddress);
// "%d" of a count.
CShortText DecimalText(std::int64_t llValue);
