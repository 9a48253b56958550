/*
 * Reduces any text or number to a string of ASCII letters, digits and underscores.
 */
#include "TestNames.h"

std::string TestName(std::string_view text) {
    if (text.empty())
        return "empty";
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string strName;
    for (const char ch : text) {
        // Unsigned, since a negative char would pass as below 0x80 and lose its hex digits.
        const auto by = static_cast<unsigned char>(ch);
        const bool bAlnum =
            (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (bAlnum)
            strName += ch;
        else if (by < 0x80)
            strName += '_';
        else
            strName += {'x', kDigits[by >> 4], kDigits[by & 0xF]};
    }
    return strName;
}

std::string HexName(std::uint32_t dwValue) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string strDigits;
    // The body runs once even for 0, which gives "0"; 0x1F gives "F", then puts "1" in front.
    do {
        strDigits.insert(strDigits.begin(), kDigits[dwValue & 0xF]);
        dwValue >>= 4;
    } while (dwValue != 0);
    return strDigits;
}
