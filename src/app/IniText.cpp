/*
 * Finds, reads and changes entries in INI text that is held as a list of lines. A text is split
 * into lines, searched or edited there, and joined again; every lookup goes through FindSection,
 * which gives the range of lines belonging to a section. An edit touches only the line of its key,
 * so comments, blank lines and other sections keep their place. Names and values are written
 * without escaping and without a check, so callers have to test them with the IsValid functions
 * before SetIniKey or FormatIniSections.
 */
#include "app/IniText.h"

#include "cmn/AsciiCase.h"
#include "cmn/platform/TextLineEnd.h"

#include <cstddef>

namespace {
constexpr std::string_view kBlanks = " \t";

// The result is a view into svText and lives no longer than that text. A text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view svText) {
    const std::size_t nFirst = svText.find_first_not_of(kBlanks);
    if (nFirst == std::string_view::npos)
        return {};
    const std::size_t nLast = svText.find_last_not_of(kBlanks);
    return svText.substr(nFirst, nLast - nFirst + 1);
}

// "[name]" gives the name; anything else is not a section header.
bool ParseSectionHeader(std::string_view svLine, std::string_view& svName) {
    const std::string_view svTrimmed = Trimmed(svLine);
    if (svTrimmed.empty() || svTrimmed.front() != '[')
        return false;
    const std::size_t nClose = svTrimmed.find(']');
    if (nClose == std::string_view::npos)
        return false;
    // Text after the bracket is ignored: "[ Main ] x" gives "Main". "[]" is a header with an empty
    // name.
    svName = Trimmed(svTrimmed.substr(1, nClose - 1));
    return true;
}

// A line with "[" but no "]" is no header, so inside a section it counts as an entry.
bool IsEntryLine(std::string_view svLine) {
    const std::string_view svTrimmed = Trimmed(svLine);
    return !svTrimmed.empty() && svTrimmed.front() != ';';
}

// Only the first "=" splits the line: "path = a=b" is a line of the key "path".
bool IsLineOfKey(std::string_view svLine, std::string_view svKey) {
    const std::size_t nEquals = svLine.find('=');
    return nEquals != std::string_view::npos &&
           EqualsAsciiNoCase(Trimmed(svLine.substr(0, nEquals)), svKey);
}

// The lines of the first section of that name: [nBegin, nEnd) after its header.
struct SectionRange {
    // While this is false the range covers the whole text, so callers check it before they use the
    // bounds.
    bool bFound = false;
    std::size_t nBegin = 0;
    std::size_t nEnd = 0;
};

SectionRange FindSection(const IniLines& vecLines, std::string_view svSection) {
    SectionRange range;
    for (std::size_t i = 0; i < vecLines.size(); ++i) {
        std::string_view svName;
        if (!ParseSectionHeader(vecLines[i], svName))
            continue;
        // Any next header ends the section, even one of the same name, so a repeated section is
        // not read. With the lines "[A]", "x=1", "", "[B]", section A is [1, 3).
        if (range.bFound) {
            range.nEnd = i;
            return range;
        }
        if (EqualsAsciiNoCase(svName, svSection)) {
            range.bFound = true;
            range.nBegin = i + 1;
        }
    }
    range.nEnd = vecLines.size();
    return range;
}

std::string EntryLine(std::string_view svKey, std::string_view svValue) {
    std::string strLine(svKey);
    strLine += '=';
    strLine += svValue;
    return strLine;
}
} // namespace

// A final line break adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". An empty text gives
// no lines.
IniLines SplitIniLines(std::string_view svText) {
    IniLines vecLines;
    while (!svText.empty()) {
        const std::size_t nEnd = svText.find('\n');
        std::string_view svLine = svText.substr(0, nEnd);
        if (!svLine.empty() && svLine.back() == '\r')
            svLine.remove_suffix(1);
        vecLines.emplace_back(svLine);
        if (nEnd == std::string_view::npos)
            break;
        svText.remove_prefix(nEnd + 1);
    }
    return vecLines;
}

// The last line gets a line end too, even if the text that was split had none.
std::string JoinIniLines(const IniLines& vecLines) {
    std::string strText;
    for (const std::string& strLine : vecLines) {
        strText += strLine;
        strText += TextLineEnd();
    }
    return strText;
}

std::vector<std::string> SectionEntryLines(const IniLines& vecLines, std::string_view svSection) {
    std::vector<std::string> vecEntries;
    const SectionRange range = FindSection(vecLines, svSection);
    if (!range.bFound)
        return vecEntries;
    for (std::size_t i = range.nBegin; i < range.nEnd; ++i) {
        if (IsEntryLine(vecLines[i]))
            vecEntries.push_back(vecLines[i]);
    }
    return vecEntries;
}

bool HasIniKey(const IniLines& vecLines, std::string_view svSection, std::string_view svKey) {
    const SectionRange range = FindSection(vecLines, svSection);
    if (!range.bFound)
        return false;
    for (std::size_t i = range.nBegin; i < range.nEnd; ++i) {
        if (IsEntryLine(vecLines[i]) && IsLineOfKey(vecLines[i], svKey))
            return true;
    }
    return false;
}

void SetIniKey(IniLines& vecLines, std::string_view svSection, std::string_view svKey,
               std::string_view svValue) {
    const SectionRange range = FindSection(vecLines, svSection);
    if (!range.bFound) {
        std::string strHeader(1, '[');
        strHeader.append(svSection).push_back(']');
        vecLines.push_back(std::move(strHeader));
        vecLines.push_back(EntryLine(svKey, svValue));
        return;
    }
    // New keys go after the section's last non-blank line, before the blanks that
    // separate it from the next section.
    std::size_t nInsertAt = range.nBegin;
    for (std::size_t i = range.nBegin; i < range.nEnd; ++i) {
        if (IsEntryLine(vecLines[i]) && IsLineOfKey(vecLines[i], svKey)) {
            // The whole line is replaced, so the key takes the spelling of svKey and blanks around
            // "=" go.
            vecLines[i] = EntryLine(svKey, svValue);
            return;
        }
        // For "[A]", "x=1", "", "[B]" the new line goes to index 2, before the blank line. Comment
        // lines count as non-blank here.
        if (!Trimmed(vecLines[i]).empty())
            nInsertAt = i + 1;
    }
    vecLines.insert(vecLines.begin() + static_cast<std::ptrdiff_t>(nInsertAt),
                    EntryLine(svKey, svValue));
}

bool IsValidIniValue(std::string_view svValue) {
    // The length 3 is needed: without it the text would end before its zero byte, and that byte
    // would not be searched for.
    return svValue.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

bool IsValidIniKey(std::string_view svKey) {
    // Lookup trims the key in the file, so a key with outer blanks would never be found again. A
    // leading ";" would turn the line into a comment, and a leading "[" could make it a header if
    // the value holds "]".
    const std::string_view svTrimmed = Trimmed(svKey);
    return IsValidIniValue(svKey) && svKey.find('=') == std::string_view::npos &&
           svTrimmed == svKey && !svTrimmed.empty() && svTrimmed.front() != ';' &&
           svTrimmed.front() != '[';
}

bool IsValidIniSectionName(std::string_view svSection) {
    return IsValidIniValue(svSection) && svSection.find(']') == std::string_view::npos &&
           Trimmed(svSection) == svSection && !svSection.empty();
}

std::string FormatIniSections(const std::vector<IniSection>& vecSections) {
    IniLines vecLines;
    for (const IniSection& section : vecSections) {
        vecLines.push_back("[" + section.strName + "]");
        for (const auto& [strKey, strValue] : section.vecEntries)
            vecLines.push_back(EntryLine(strKey, strValue));
    }
    return JoinIniLines(vecLines);
}
