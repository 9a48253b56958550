#pragma once
// Our own reader and writer of INI files (line rules in IniText.h). Qt-free.

#include "app/IniText.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CIniFile {
public:
    // A section is read in one piece of at most this many bytes: every "key=value"
    // line with its terminator, plus one final terminator.
    static constexpr std::size_t kSectionBufferSize = 6000;
    // A line, with its terminator, must fit this; longer lines are skipped. It
    // holds a history key, "=" and the longest path the system opens, so every
    // path that loads is also restored.
    static constexpr std::size_t kLineBufferSize = PATH_MAX + 32;

    // true and the file kept when it exists (and is no directory); otherwise false and
    // the file kept before stays.
    bool Attach(const std::string& strFile);
    const std::string& GetFile() const { return m_strFile; }

    // Sets one key, rewriting the file as a whole. 0 when written; 1 when byCreate is 0
    // and the key does not exist yet (nothing written); otherwise an errno: EINVAL with
    // no file attached or a text that would read back as other lines.
    std::int32_t WriteString(const std::string& strSection, const std::string& strKey,
                             const std::string& strValue, std::uint8_t byCreate);

    // The section's lines in file order: the key is the text before the first "=" (empty
    // without one), the value the text after it (the whole line without one). Returns
    // the number of lines read; both lists are emptied first. A missing or empty
    // section gives no line.
    std::int32_t ReadSection(const std::string& strSection, std::vector<std::string>& vecKeys,
                             std::vector<std::string>& vecValues) const;

    // Replaces the whole of strFile, which need not exist yet, with these sections and
    // attaches it. 0 when done; otherwise an errno, and the old file is as it was.
    std::int32_t WriteAllSections(const std::string& strFile,
                                  const std::vector<IniSection>& vecSections);

private:
    std::string m_strFile;
};
