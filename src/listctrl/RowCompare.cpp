#include "listctrl/RowCompare.h"

#include "cmn/platform/Collation.h"
#include "listctrl/TextNumbers.h"

namespace {
bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// atoi of the characters [nOffset, nOffset + nCount), as far as the text has them.
int DateField(std::string_view strText, std::size_t nOffset, std::size_t nCount) {
    // substr throws when the offset is past the end, and texts shorter than a date do get here
    // when only the other text is one.
    if (nOffset >= strText.size())
        return 0;
    return LeadingInt(strText.substr(nOffset, nCount));
}

int HexDigit(char ch) {
    if (IsDigit(ch))
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

int CompareInts(int nA, int nB) {
    // Compares instead of subtracting, since a difference of two ints can overflow.
    return (nA > nB) - (nA < nB);
}
} // namespace

// Digits with at most one dot. The empty text and a lone "." pass as well, while "-5", "1e3" and "
// 7" do not.
bool IsNumberText(std::string_view strText) {
    int nDots = 0;
    for (char ch : strText) {
        if (ch == '.') {
            if (++nDots > 1)
                return false;
        } else if (!IsDigit(ch)) {
            return false;
        }
    }
    return true;
}

bool IsHexText(std::string_view strText) {
    // More digits than 64 bits hold would not have one value.
    constexpr std::size_t kMaxHexDigits = 16;
    // "0x" in lower case and 1 to 16 digits; "0X1F" is plain text. The size test comes first, so
    // reading the first two characters stays in range.
    if (strText.size() < 3 || strText.size() > 2 + kMaxHexDigits || strText[0] != '0' ||
        strText[1] != 'x')
        return false;
    for (char ch : strText.substr(2)) {
        if (HexDigit(ch) < 0)
            return false;
    }
    return true;
}

// Gives 0 for other texts, so it can be called on any cell. "0x1F" goes from 1 to 1 * 16 + 15 =
// 31, and 16 digits of 4 bits just fill the 64.
std::uint64_t HexTextValue(std::string_view strText) {
    if (!IsHexText(strText))
        return 0;
    std::uint64_t qwValue = 0;
    for (char ch : strText.substr(2))
        qwValue = qwValue << 4 | static_cast<std::uint64_t>(HexDigit(ch));
    return qwValue;
}

// Checks the shape only, not the calendar: "99/99/2024" passes.
bool IsDateText(std::string_view strText) {
    if (strText.size() != 10)
        return false;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const bool bSlashPlace = i == 2 || i == 5;
        if (bSlashPlace ? strText[i] != '/' : !IsDigit(strText[i]))
            return false;
    }
    return true;
}

int CompareNumberTexts(const std::string& strA, const std::string& strB) {
    return CompareNumbers(LeadingDouble(strA.c_str()), LeadingDouble(strB.c_str()));
}

int CompareNumbers(double dA, double dB) {
    // With a NaN on either side neither test holds, so the two count as equal.
    if (dA < dB)
        return -1;
    if (dA > dB)
        return 1;
    return 0;
}

int CompareDateTexts(std::string_view strA, std::string_view strB) {
    return CompareCellDates(ReadCellDate(strA), ReadCellDate(strB));
}

CellDate ReadCellDate(std::string_view strText) {
    // Reads the fields back to front: "03/12/2024" gives year 2024, month 12, day 3.
    return {DateField(strText, 6, 4), DateField(strText, 3, 2), DateField(strText, 0, 2)};
}

int CompareCellDates(const CellDate& dateA, const CellDate& dateB) {
    // DD/MM/YYYY compared from its most significant field.
    if (const int nResult = CompareInts(dateA.nYear, dateB.nYear); nResult != 0)
        return nResult;
    if (const int nResult = CompareInts(dateA.nMonth, dateB.nMonth); nResult != 0)
        return nResult;
    return CompareInts(dateA.nDay, dateB.nDay);
}

int CompareHexValues(std::uint64_t qwA, std::uint64_t qwB) {
    return (qwA > qwB) - (qwA < qwB);
}

int CompareTexts(const std::string& strA, const std::string& strB) {
    return CompareTexts(strA.c_str(), strB.c_str());
}

int CompareTexts(const char* pszA, const char* pszB) {
    return CollateTexts(pszA, pszB);
}

int CompareCellTexts(std::string_view strT1, std::string_view strT2, bool bAscending) {
    // atof and the collation read zero-terminated texts.
    const std::string strA(bAscending ? strT1 : strT2);
    const std::string strB(bAscending ? strT2 : strT1);
    // The tests ask strT1, not the swapped strA, so the direction does not change the kind. "9"
    // and "10" compare as numbers: -1 ascending, 1 descending.
    if (IsNumberText(strT1))
        return CompareNumberTexts(strA, strB);
    if (IsDateText(strT1))
        return CompareDateTexts(strA, strB);
    if (IsHexText(strT1) && IsHexText(strT2))
        return CompareHexValues(HexTextValue(strA), HexTextValue(strB));
    return CompareTexts(strA, strB);
}
