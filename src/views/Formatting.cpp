/*
 * Turns numbers, bytes, flags and times into the text of view cells. The OrUnreadable variants
 * wrap the plain formatters and put a fixed cell text where a value is missing. Flag lists grow in
 * place through AppendFlag. Time text takes a longer path: FormatTime checks the stamp and
 * converts it to local time, ExpandTemplate splits the template into runs of one letter, and
 * EmitRun writes each run as a number.
 */
#include "views/Formatting.h"

#include "cmn/platform/LocalTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

std::string FormatHex(std::uint64_t qwValue, int nWidth) {
    return HexText(qwValue, nWidth).ToString();
}

std::string FormatHexOrUnreadable(std::optional<std::uint64_t> value, int nWidth) {
    return value ? FormatHex(*value, nWidth) : kUnreadableCell;
}

CShortText HexTextOrUnreadable(std::optional<std::uint64_t> value, int nWidth) {
    if (value)
        return HexText(*value, nWidth);
    CShortText text;
    text.Append(kUnreadableCell);
    return text;
}

std::string FormatAddress(std::uint64_t qwAddress) {
    return AddressText(qwAddress).ToString();
}

std::string FormatBytes(const std::uint8_t* pBytes, std::size_t nCount) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string strText;
    if (pBytes == nullptr)
        return strText;
    // Three characters per byte. The last byte keeps its space too, so 4D 5A gives "4D 5A " with a
    // trailing blank.
    strText.reserve(nCount * 3);
    for (std::size_t i = 0; i < nCount; ++i) {
        strText += kDigits[pBytes[i] >> 4];
        strText += kDigits[pBytes[i] & 0x0F];
        strText += ' ';
    }
    return strText;
}

std::string FormatBytes(std::basic_string_view<std::uint8_t> bytes) {
    return FormatBytes(bytes.data(), bytes.size());
}

std::string FormatBytesOrUnreadable(std::optional<std::basic_string_view<std::uint8_t>> bytes) {
    return bytes ? FormatBytes(*bytes) : kUnreadableCell;
}

std::string AppendFlag(std::string& strList, std::uint32_t dwValue, std::uint32_t dwMask,
                       std::string_view strFlag) {
    if ((dwValue & dwMask) != 0) {
        if (!strList.empty())
            strList += ", ";
        strList += strFlag;
    }
    return strList;
}

std::string FormatFlagList(std::uint32_t dwValue, std::span<const FlagText> flags) {
    std::string strList;
    // AppendFlag extends strList itself, so the copy it returns is ignored here. A mask of several
    // bits counts as set when just one of them is.
    for (const FlagText& flag : flags)
        AppendFlag(strList, dwValue, flag.dwMask, flag.pszText);
    return strList;
}

std::string NameOfValue(std::uint32_t dwValue, std::span<const ValueName> names,
                        const char* pszUnknown) {
    for (const ValueName& name : names)
        if (name.dwValue == dwValue)
            return name.pszName;
    return pszUnknown;
}

std::string FormatNote(std::string_view strLabel, std::string_view strDetail) {
    std::string strNote;
    // The 4 covers the two spaces and the two parentheses.
    strNote.reserve(strLabel.size() + strDetail.size() + 4);
    strNote += strLabel;
    strNote += "  (";
    strNote += strDetail;
    strNote += ')';
    return strNote;
}

namespace {
// Case matters: M is the month, m the minute.
bool IsTimeField(char ch) {
    return ch == 'Y' || ch == 'M' || ch == 'D' || ch == 'h' || ch == 'm' || ch == 's';
}

int TimeFieldNumber(const std::tm& tmLocal, char chField) {
    switch (chField) {
    case 'Y':
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
        return tmLocal.tm_year + 1900;
    case 'M':
        return tmLocal.tm_mon + 1;
    case 'D':
        return tmLocal.tm_mday;
    case 'h':
        return tmLocal.tm_hour;
    case 'm':
        return tmLocal.tm_min;
    default:
        return tmLocal.tm_sec;
    }
}

// One run: a single letter gives the number as it is (below 10000), n letters
// give its last n digits with leading zeros.
void EmitRun(std::string& strOut, const std::tm& tmLocal, char chField, std::size_t nCount) {
    long long llNumber = TimeFieldNumber(tmLocal, chField);
    char szDigits[32];
    if (nCount == 1) {
        std::snprintf(szDigits, sizeof szDigits, "%lld", llNumber % 10000);
        strOut += szDigits;
        return;
    }
    // Beyond 18 digits 10^n leaves 64 bits; no field has that many digits anyway.
    if (nCount <= 18) {
        // "YY" in 2024 gives a modulus of 100 and so 24.
        long long llModulus = 1;
        for (std::size_t i = 0; i < nCount; ++i)
            llModulus *= 10;
        llNumber %= llModulus;
    }
    std::snprintf(szDigits, sizeof szDigits, "%lld", llNumber);
    std::size_t nDigits = std::strlen(szDigits);
    // "hh" at 7 o'clock has one digit for two letters, so one zero goes in front: "07". A run of
    // more than 18 letters skips the modulus but is still padded to its length.
    if (nDigits < nCount)
        strOut.append(nCount - nDigits, '0');
    strOut += szDigits;
}

std::string ExpandTemplate(const std::tm& tmLocal, const char* pszTemplate) {
    std::string strOut;
    // chRun and nRun describe the run still open; nRun 0 means none is.
    char chRun = '\0';
    std::size_t nRun = 0;
    for (const char* p = pszTemplate; *p != '\0'; ++p) {
        if (IsTimeField(*p)) {
            if (nRun != 0 && *p == chRun) {
                ++nRun;
                continue;
            }
            // Another field letter ends the run without a separator, so "YYYYMM" gives the year
            // and then the month.
            if (nRun != 0)
                EmitRun(strOut, tmLocal, chRun, nRun);
            chRun = *p;
            nRun = 1;
            continue;
        }
        if (nRun != 0)
            EmitRun(strOut, tmLocal, chRun, nRun);
        nRun = 0;
        strOut += *p;
    }
    // A template that ends in a field letter leaves its last run open, and it would be lost
    // without this.
    if (nRun != 0)
        EmitRun(strOut, tmLocal, chRun, nRun);
    return strOut;
}
} // namespace

char* FormatTime(std::uint32_t dwTime, const char* pszTemplate, char* pszBuffer,
                 std::size_t cchBuffer) {
    if (pszBuffer == nullptr || cchBuffer == 0)
        return pszBuffer;
    // Terminated before the checks, so each early return below leaves an empty string.
    pszBuffer[0] = '\0';
    if (dwTime == 0)
        return pszBuffer;
    if (pszTemplate == nullptr)
        pszTemplate = kDefaultTimeTemplate;

    // The cast through int32_t gives the stamp its sign: 0xFFFFFFFF becomes -1 and is turned away
    // below.
    std::int64_t llSeconds = dwTime == TIME_NOW ? static_cast<std::int64_t>(std::time(nullptr))
                                                : static_cast<std::int32_t>(dwTime);
    // The stamp is a signed 32-bit count: from 0x80000000 up it lies before 1970
    // and has no date to show.
    if (llSeconds < 0)
        return pszBuffer;
    std::time_t tValue = static_cast<std::time_t>(llSeconds);
    std::tm tmLocal{};
    if (!ToLocalTime(tValue, tmLocal))
        return pszBuffer;

    std::string strText = ExpandTemplate(tmLocal, pszTemplate);
    // cchBuffer is at least 1 here, so the subtraction cannot wrap. The 19 characters of the
    // default template in a buffer of 11 are cut to 10, which leaves just the date.
    std::size_t cchCopy = strText.size() < cchBuffer - 1 ? strText.size() : cchBuffer - 1;
    std::memcpy(pszBuffer, strText.data(), cchCopy);
    pszBuffer[cchCopy] = '\0';
    return pszBuffer;
}

std::string FormatTimeStamp(std::uint32_t dwTime) {
    char szTime[kTimeBufferSize];
    FormatTime(dwTime, kTimeStampTemplate, szTime, sizeof szTime);
    return szTime[0] == '\0' ? std::string(kNoTimeStamp) : std::string(szTime);
}
