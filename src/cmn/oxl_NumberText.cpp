#include "cmn/oxl_NumberText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char* const kFourDigitGroups[16] = {"0000", "0001", "0010", "0011", "0100", "0101",
                                          "0110", "0111", "1000", "1001", "1010", "1011",
                                          "1100", "1101", "1110", "1111"};
const char* const kShortForms[8] = {"0", "1", "10", "11", "100", "101", "110", "111"};

// Only upper-case letters count as digits of the conversion; lower-case ones
// are skipped like any other character.
int UpperHexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Drops "0x" only when its first occurrence starts the text; "0X" is looked for
// only when there is no "0x" anywhere.
std::string WithoutHexPrefix(const char* pszText) {
    std::string strText = pszText != nullptr ? pszText : "";
    std::size_t nLower = strText.find("0x");
    if (nLower != std::string::npos) {
        if (nLower == 0)
            strText.erase(0, 2);
        return strText;
    }
    if (strText.find("0X") == 0)
        strText.erase(0, 2);
    return strText;
}
} // namespace

bool HasHexDigit(const char* pszText) {
    if (pszText == nullptr)
        return false;
    for (const char* p = pszText; *p != '\0'; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

std::string HexToBinText(const char* pszText) {
    std::string strBin;
    if (pszText == nullptr)
        return strBin;
    for (const char* p = pszText; *p != '\0'; ++p) {
        int nDigit = UpperHexDigitValue(*p);
        if (nDigit < 0)
            continue;
        if (strBin.empty() && nDigit < 8)
            strBin += kShortForms[nDigit];
        else
            strBin += kFourDigitGroups[nDigit];
    }
    return strBin;
}

std::string BinTextToDecText(const char* pszText) {
    // Unsigned arithmetic wraps as the 32-bit sum and weight must; the weight
    // reaches 0 after 32 digits, so longer texts keep their low 32 bits.
    std::uint32_t dwSum = 0;
    std::uint32_t dwWeight = 1;
    std::size_t cch = pszText != nullptr ? std::strlen(pszText) : 0;
    for (std::size_t i = cch; i > 0; --i) {
        std::int32_t nDigit = static_cast<unsigned char>(pszText[i - 1]) - '0';
        dwSum += static_cast<std::uint32_t>(nDigit) * dwWeight;
        dwWeight *= 2;
    }
    char szDecimal[16];
    std::snprintf(szDecimal, sizeof szDecimal, "%d", static_cast<std::int32_t>(dwSum));
    return szDecimal;
}

std::string ConvertRadix(const char* pszText, int nFromRadix, int nToRadix) {
    if (nFromRadix != 16 || nToRadix != 10)
        return std::string();
    return BinTextToDecText(HexToBinText(pszText).c_str());
}

std::uint32_t HexTextToNumber(const char* pszText) {
    std::string strDigits = WithoutHexPrefix(pszText);
    if (!HasHexDigit(strDigits.c_str()))
        return 0;
    // The decimal text lies within 32-bit signed range, so strtol cannot overflow.
    long nValue = std::strtol(ConvertRadix(strDigits.c_str(), 16, 10).c_str(), nullptr, 10);
    return static_cast<std::uint32_t>(nValue);
}

std::uint64_t HexTextToNumber64(const char* pszText) {
    std::string strDigits = WithoutHexPrefix(pszText);
    std::uint64_t qwValue = 0;
    for (char ch : strDigits) {
        int nDigit = UpperHexDigitValue(ch);
        if (nDigit >= 0)
            qwValue = (qwValue << 4) | static_cast<std::uint64_t>(nDigit);
    }
    return qwValue;
}
