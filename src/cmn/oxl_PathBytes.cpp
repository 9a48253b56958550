/*
 * Converts path names between raw bytes and UTF-16 without losing bytes that are not valid UTF-8.
 * PathBytesToText escapes such bytes and PathTextToBytes restores them, while PathDisplayText
 * gives up the escapes for a visible mark. ResolveDisplayedPath works back from that lossy form by
 * running directory entries through all three and comparing the results. Only this last step looks
 * at the file system.
 */
#include "cmn/oxl_PathBytes.h"

#include "cmn/platform/DirectoryEntries.h"

#include <optional>
#include <vector>

namespace {
// An escape is this base plus the byte's low seven bits, so byte 0xE9 becomes 0xDCE9. The bytes
// concerned are all 0x80 or above, which is why the top bit need not be stored.
constexpr char16_t kEscapeBase = 0xDC80;
constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char by) {
    return (by & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at nPos and its length;
// none for an overlong form, a surrogate, a value past U+10FFFF or a cut one.
std::optional<std::pair<char32_t, std::size_t>> DecodeAt(std::string_view sv, std::size_t nPos) {
    const auto by0 = static_cast<unsigned char>(sv[nPos]);
    std::size_t nLength = 0;
    char32_t cp = 0;
    char32_t cpMin = 0;
    if (by0 < 0x80)
        return std::pair{char32_t{by0}, std::size_t{1}};
    // 0xC0 and 0xC1 could begin only overlong forms, so the two-byte range starts at 0xC2.
    if (by0 >= 0xC2 && by0 <= 0xDF) {
        nLength = 2, cp = by0 & 0x1F, cpMin = 0x80;
    } else if (by0 >= 0xE0 && by0 <= 0xEF) {
        nLength = 3, cp = by0 & 0x0F, cpMin = 0x800;
    } else if (by0 >= 0xF0 && by0 <= 0xF4) {
        nLength = 4, cp = by0 & 0x07, cpMin = 0x10000;
    } else {
        return std::nullopt;
    }
    if (sv.size() - nPos < nLength)
        return std::nullopt;
    for (std::size_t i = 1; i < nLength; ++i) {
        const auto by = static_cast<unsigned char>(sv[nPos + i]);
        if (!IsContinuation(by))
            return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 << 6 | 0x29 =
        // 0xE9.
        cp = cp << 6 | (by & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the three-byte
    // minimum of 0x800, and F4 90 80 80 gives 0x110000.
    if (cp < cpMin || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return std::pair{cp, nLength};
}

void AppendUtf16(std::u16string& str, char32_t cp) {
    if (cp < 0x10000) {
        str.push_back(static_cast<char16_t>(cp));
        return;
    }
    // U+1F600 leaves 0xF600: the upper ten bits 0x3D give 0xD83D and the lower ten 0x200 give
    // 0xDE00.
    cp -= 0x10000;
    str.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    str.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& str, char32_t cp) {
    if (cp < 0x80) {
        str.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        str.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        str.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        str.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsEscape(char16_t ch) {
    return ch >= kEscapeBase && ch <= kEscapeBase + 0x7F;
}

bool Exists(const std::string& strPath) {
    return PathExists(strPath);
}

// The entries of the directory that display as strShown does.
std::vector<std::string> EntriesShownAs(const std::string& strDir, const std::string& strShown) {
    // Names that differ only in their undecodable bytes look the same when shown, so every match
    // is collected and the caller can see whether the choice is unique.
    std::vector<std::string> vecMatches;
    for (const std::string& strName : DirectoryEntryNames(strDir))
        if (PathTextToBytes(PathDisplayText(PathBytesToText(strName))) == strShown)
            vecMatches.push_back(strName);
    return vecMatches;
}
} // namespace

std::u16string PathBytesToText(std::string_view svBytes) {
    std::u16string strText;
    strText.reserve(svBytes.size());
    for (std::size_t nPos = 0; nPos < svBytes.size();) {
        if (const auto decoded = DecodeAt(svBytes, nPos)) {
            AppendUtf16(strText, decoded->first);
            nPos += decoded->second;
        } else {
            strText.push_back(static_cast<char16_t>(
                kEscapeBase + (static_cast<unsigned char>(svBytes[nPos]) & 0x7F)));
            // Moves on by a single byte, so a valid sequence right after a bad byte is still
            // decoded.
            ++nPos;
        }
    }
    return strText;
}

std::string PathTextToBytes(std::u16string_view svText) {
    std::string strBytes;
    strBytes.reserve(svText.size());
    for (std::size_t i = 0; i < svText.size(); ++i) {
        const char16_t ch = svText[i];
        // Pairs are tested before escapes because the second half of a real pair can lie in the
        // escape range: D83D DC80 is U+1F480, not an escaped byte.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < svText.size() && svText[i + 1] >= 0xDC00 &&
            svText[i + 1] <= 0xDFFF) {
            AppendUtf8(strBytes,
                       0x10000 + ((char32_t{ch} - 0xD800) << 10) + (svText[i + 1] - 0xDC00));
            ++i;
        } else if (IsEscape(ch)) {
            strBytes.push_back(static_cast<char>(0x80 | (ch - kEscapeBase)));
        } else if (ch >= 0xD800 && ch <= 0xDFFF) {
            AppendUtf8(strBytes, kReplacement);
        } else {
            AppendUtf8(strBytes, ch);
        }
    }
    return strBytes;
}

std::u16string PathDisplayText(std::u16string_view svText) {
    std::u16string strShown(svText);
    for (char16_t& ch : strShown) {
        if (IsEscape(ch))
            ch = kReplacement;
    }
    return strShown;
}

std::string ResolveDisplayedPath(const std::string& strPath) {
    // A name may really contain U+FFFD, so a path that exists is returned before any matching.
    if (strPath.find(kReplacementUtf8) == std::string::npos || Exists(strPath))
        return strPath;
    std::string strResolved = strPath.starts_with('/') ? "/" : "";
    std::size_t nPos = strResolved.size();
    // The bound includes size() so that a trailing slash yields one last empty part, whose join
    // puts the slash back.
    while (nPos <= strPath.size()) {
        const std::size_t nSlash = std::min(strPath.find('/', nPos), strPath.size());
        std::string strPart = strPath.substr(nPos, nSlash - nPos);
        const std::string strJoin =
            strResolved.empty() || strResolved.ends_with('/') ? "" : std::string("/");
        if (!strPart.empty() && !Exists(strResolved + strJoin + strPart)) {
            const std::vector<std::string> vecMatches = EntriesShownAs(strResolved, strPart);
            // With no match or several, guessing could open the wrong file, so the path goes back
            // unchanged, including parts already resolved.
            if (vecMatches.size() != 1)
                return strPath;
            strPart = vecMatches.front();
        }
        strResolved += strJoin + strPart;
        nPos = nSlash + 1;
    }
    return strResolved;
}
