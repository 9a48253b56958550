#pragma once
// How two cell texts of the sort column compare. The kind of comparison is
// decided from the first text alone, so in a column of mixed kinds "12" against
// "abc" compares numbers (and "abc" counts as 0).

#include <cstdint>
#include <string>
#include <string_view>

// Only decimal digits and at most one '.'; the empty text passes.
bool IsNumberText(std::string_view strText);
// "0x" and 1 to 16 hexadecimal digits of either case, as the program writes
// addresses and sizes.
bool IsHexText(std::string_view strText);
// The value of a hex text; 0 for any other text.
std::uint64_t HexTextValue(std::string_view strText);
// Exactly DD/MM/YYYY: ten characters, '/' at positions 2 and 5, digits elsewhere.
bool IsDateText(std::string_view strText);

// -1, 0 or 1 by the atof values of both texts.
int CompareNumberTexts(const std::string& strA, const std::string& strB);
// -1, 0 or 1 for two atof values; 0 when either is not a number.
int CompareNumbers(double dA, double dB);

// The fields of a DD/MM/YYYY text, each read with atoi as far as the text has it.
struct CellDate {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
};
CellDate ReadCellDate(std::string_view strText);
// -1, 0 or 1 by year, then month, then day.
int CompareCellDates(const CellDate& dateA, const CellDate& dateB);
// -1, 0 or 1 by year, then month, then day. Either text may be shorter than a
// date (the second operand is never classified); missing characters read as 0.
int CompareDateTexts(std::string_view strA, std::string_view strB);
// -1, 0 or 1 for two hex values.
int CompareHexValues(std::uint64_t qwA, std::uint64_t qwB);
// -1, 0 or 1 in the user's collation (cmn/platform/Collation.h; case-sensitive).
int CompareTexts(const std::string& strA, const std::string& strB);
int CompareTexts(const char* pszA, const char* pszB);

// The sort's comparison: t1 decides the kind; a descending sort swaps the operands.
// Two hex texts compare by value, so 64-bit addresses of more than eight digits
// sort among the 32-bit ones; a hex text against any other compares as text.
int CompareCellTexts(std::string_view strT1, std::string_view strT2, bool bAscending);
