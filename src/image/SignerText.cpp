#include "image/SignerText.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {
struct CAttributeName {
    std::string_view strOid;
    std::string_view strName;
};

// The attributes names are made of, by the short names Linux tools print.
constexpr std::array<CAttributeName, 33> kAttributeNames{{
    {"2.5.4.3", "CN"},
    {"2.5.4.4", "SN"},
    {"2.5.4.5", "serialNumber"},
    {"2.5.4.6", "C"},
    {"2.5.4.7", "L"},
    {"2.5.4.8", "ST"},
    {"2.5.4.9", "street"},
    {"2.5.4.10", "O"},
    {"2.5.4.11", "OU"},
    {"2.5.4.12", "title"},
    {"2.5.4.13", "description"},
    {"2.5.4.14", "searchGuide"},
    {"2.5.4.15", "businessCategory"},
    {"2.5.4.16", "postalAddress"},
    {"2.5.4.17", "postalCode"},
    {"2.5.4.18", "postOfficeBox"},
    {"2.5.4.20", "telephoneNumber"},
    {"2.5.4.41", "name"},
    {"2.5.4.42", "GN"},
    {"2.5.4.43", "initials"},
    {"2.5.4.44", "generationQualifier"},
    {"2.5.4.45", "x500UniqueIdentifier"},
    {"2.5.4.46", "dnQualifier"},
    {"2.5.4.65", "pseudonym"},
    {"2.5.4.72", "role"},
    {"2.5.4.97", "organizationIdentifier"},
    {"1.2.840.113549.1.9.1", "emailAddress"},
    {"1.2.840.113549.1.9.2", "unstructuredName"},
    {"0.9.2342.19200300.100.1.1", "UID"},
    {"0.9.2342.19200300.100.1.25", "DC"},
    {"1.3.6.1.4.1.311.60.2.1.1", "jurisdictionL"},
    {"1.3.6.1.4.1.311.60.2.1.2", "jurisdictionST"},
    {"1.3.6.1.4.1.311.60.2.1.3", "jurisdictionC"},
}};

const CAttributeName* FindAttribute(std::string_view strOid) {
    for (const CAttributeName& name : kAttributeNames)
        if (name.strOid == strOid)
            return &name;
    return nullptr;
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void AppendHexByte(std::string& strOut, std::uint8_t b) {
    strOut += kHexDigits[b >> 4];
    strOut += kHexDigits[b & 0x0F];
}

void AppendUtf8(std::string& strOut, char32_t ch) {
    if (ch > 0x10FFFF)
        ch = 0xFFFD;
    if (ch < 0x80) {
        strOut += static_cast<char>(ch);
    } else if (ch < 0x800) {
        strOut += static_cast<char>(0xC0 | ch >> 6);
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        strOut += static_cast<char>(0xE0 | ch >> 12);
        strOut += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        strOut += static_cast<char>(0xF0 | ch >> 18);
        strOut += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        strOut += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

bool IsTextTag(int nTag) {
    // UTF8String, NumericString, PrintableString, T61String, IA5String,
    // VisibleString, UniversalString, BMPString.
    constexpr std::array<int, 8> kTextTags{12, 18, 19, 20, 22, 26, 28, 30};
    for (int nTextTag : kTextTags)
        if (nTag == nTextTag)
            return true;
    return false;
}

void AppendValueText(std::string& strOut, const std::u32string& strChars) {
    for (std::size_t i = 0; i < strChars.size(); ++i) {
        const char32_t ch = strChars[i];
        const bool bFirst = i == 0;
        const bool bLast = i + 1 == strChars.size();
        if (ch < 0x20 || ch == 0x7F) {
            strOut += '\\';
            AppendHexByte(strOut, static_cast<std::uint8_t>(ch));
            continue;
        }
        if (std::u32string_view(U",+\"\\<>;").find(ch) != std::u32string_view::npos ||
            (bFirst && (ch == U'#' || ch == U' ')) || (bLast && ch == U' '))
            strOut += '\\';
        AppendUtf8(strOut, ch);
    }
}

// A string value's content octets again: big-endian units of its type's
// width, or UTF-8.
std::vector<std::uint8_t> StringContent(int nTag, const std::u32string& strChars) {
    std::vector<std::uint8_t> vecContent;
    if (nTag == 12) {
        std::string strUtf8;
        for (char32_t ch : strChars)
            AppendUtf8(strUtf8, ch);
        vecContent.assign(strUtf8.begin(), strUtf8.end());
        return vecContent;
    }
    const int nWidth = nTag == 30 ? 2 : nTag == 28 ? 4 : 1;
    for (char32_t ch : strChars)
        for (int nShift = (nWidth - 1) * 8; nShift >= 0; nShift -= 8)
            vecContent.push_back(static_cast<std::uint8_t>(ch >> nShift & 0xFF));
    return vecContent;
}

// "#" and the hex of the value's encoding: its tag and length put back in
// front of its content octets where the decoder gave the content alone.
void AppendValueDump(std::string& strOut, const CNameAttribute& attribute) {
    strOut += '#';
    const std::vector<std::uint8_t> vecContent =
        IsTextTag(attribute.nTag) && attribute.vecContent.empty()
            ? StringContent(attribute.nTag, attribute.strChars)
            : attribute.vecContent;
    if (attribute.nTag >= 0) {
        AppendHexByte(strOut, static_cast<std::uint8_t>(attribute.nTag));
        const std::size_t cb = vecContent.size();
        if (cb < 0x80) {
            AppendHexByte(strOut, static_cast<std::uint8_t>(cb));
        } else {
            std::string strLength;
            for (std::size_t n = cb; n != 0; n >>= 8)
                strLength.insert(strLength.begin(), static_cast<char>(n & 0xFF));
            AppendHexByte(strOut, static_cast<std::uint8_t>(0x80 | strLength.size()));
            for (char b : strLength)
                AppendHexByte(strOut, static_cast<std::uint8_t>(b));
        }
    }
    for (std::uint8_t b : vecContent)
        AppendHexByte(strOut, b);
}

void AppendAttribute(std::string& strOut, const CNameAttribute& attribute) {
    const CAttributeName* pName = FindAttribute(attribute.strOid);
    strOut += pName != nullptr ? pName->strName : std::string_view(attribute.strOid);
    strOut += '=';
    if (pName != nullptr && IsTextTag(attribute.nTag) && attribute.vecContent.empty())
        AppendValueText(strOut, attribute.strChars);
    else
        AppendValueDump(strOut, attribute);
}
} // namespace

std::string FormatDistinguishedName(const CNameParts& name) {
    std::string strOut;
    for (auto rdn = name.rbegin(); rdn != name.rend(); ++rdn) {
        if (rdn != name.rbegin())
            strOut += ',';
        for (auto attribute = rdn->rbegin(); attribute != rdn->rend(); ++attribute) {
            if (attribute != rdn->rbegin())
                strOut += '+';
            AppendAttribute(strOut, *attribute);
        }
    }
    return strOut;
}

std::string FormatSigningTime(const CUtcTime& time) {
    char szText[64];
    std::snprintf(szText, sizeof szText, "%d-%02d-%02d %02d:%02d:%02d UTC", time.nYear, time.nMonth,
                  time.nDay, time.nHour, time.nMinute, time.nSecond);
    return szText;
}
