#pragma once
// Turns the task manager's hexadecimal cell texts ("0x%08X") back into numbers,
// by way of a base-2 digit text and a decimal text.

#include <cstdint>
#include <string>

// The value of a hexadecimal text modulo 2^32. A leading "0x" (or "0X" when the
// text holds no "0x" at all) is dropped; characters other than 0-9 and A-F,
// lower-case a-f included, are skipped. 0 when no hexadecimal digit is left.
std::uint32_t HexTextToNumber(const char* pszText);
// The same rules widened to 64 bits, for addresses beyond 32 bits: the low 32
// bits always equal HexTextToNumber of the same text.
std::uint64_t HexTextToNumber64(const char* pszText);

// True when at least one character is a hexadecimal digit (either case).
bool HasHexDigit(const char* pszText);
// Only 16 to 10 is known: BinTextToDecText(HexToBinText(text)). Any other pair
// gives an empty text, which reads as 0.
std::string ConvertRadix(const char* pszText, int nFromRadix, int nToRadix);
// Base-2 digits of the upper-case hexadecimal digits of the text; a first digit
// 0-7 gives its short form, every later one its group of four.
std::string HexToBinText(const char* pszText);
// The low 32 bits of a base-2 digit text as a signed decimal ("%d"); "0" when empty.
std::string BinTextToDecText(const char* pszText);
