#pragma once
// The INI text itself, without any file: lines, sections, keys. Qt-free.
//
// Line rules: a line ends at "\n" (a "\r" before it is dropped). "[name]" starts a
// section; section and key names compare without regard to ASCII case. Inside a
// section, blank lines and lines starting with ";" are not entries; every other line
// is an entry exactly as written, "key=value" or a bare text without "=".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using IniLines = std::vector<std::string>;

struct IniSection {
    std::string strName;
    std::vector<std::pair<std::string, std::string>> vecEntries; // key, value
};

IniLines SplitIniLines(std::string_view svText);
// Each line ended as the system's text files end theirs (cmn/platform/TextLineEnd.h).
std::string JoinIniLines(const IniLines& vecLines);

// The entry lines of the first section of that name, in file order.
std::vector<std::string> SectionEntryLines(const IniLines& vecLines, std::string_view svSection);

bool HasIniKey(const IniLines& vecLines, std::string_view svSection, std::string_view svKey);
// Replaces the key's first line in the section, or adds it at the section's end, or
// adds the section at the end of the text.
void SetIniKey(IniLines& vecLines, std::string_view svSection, std::string_view svKey,
               std::string_view svValue);

// A text with a line break or a zero byte would come back as other lines; a key with
// "=" or a section name with "]" would come back split differently.
bool IsValidIniSectionName(std::string_view svSection);
bool IsValidIniKey(std::string_view svKey);
bool IsValidIniValue(std::string_view svValue);

// The text of a whole file holding these sections in this order, "key=value" lines.
std::string FormatIniSections(const std::vector<IniSection>& vecSections);
