/*
 * Reads and changes INI files as whole texts, with the line handling left to the IniText
 * functions. Reading a section and setting a key load the file again each time, so the path is the
 * only state kept between calls. Both writers check their texts before they replace any file.
 */
#include "app/IniFile.h"

#include "cmn/platform/AtomicFile.h"

#include <cerrno>

bool CIniFile::Attach(const std::string& strFile) {
    if (strFile.empty() || !IsExistingFile(strFile))
        return false;
    m_strFile = strFile;
    return true;
}

std::int32_t CIniFile::WriteString(const std::string& strSection, const std::string& strKey,
                                   const std::string& strValue, std::uint8_t byCreate) {
    if (m_strFile.empty() || !IsValidIniSectionName(strSection) || !IsValidIniKey(strKey) ||
        !IsValidIniValue(strValue))
        return EINVAL;

    std::string strText;
    const std::int32_t nReadError = ReadWholeFile(m_strFile, strText);
    // A file that has vanished since it was attached counts as empty, so a call with byCreate set
    // writes it anew.
    if (nReadError != 0 && nReadError != ENOENT)
        return nReadError;
    IniLines vecLines = SplitIniLines(strText);
    if (byCreate == 0 && !HasIniKey(vecLines, strSection, strKey))
        return 1;
    SetIniKey(vecLines, strSection, strKey, strValue);
    return ReplaceFileContents(m_strFile, JoinIniLines(vecLines));
}

std::int32_t CIniFile::ReadSection(const std::string& strSection, std::vector<std::string>& vecKeys,
                                   std::vector<std::string>& vecValues) const {
    vecKeys.clear();
    vecValues.clear();
    std::string strText;
    if (m_strFile.empty() || ReadWholeFile(m_strFile, strText) != 0)
        return 0;

    std::size_t nUsed = 1; // the final terminator
    for (const std::string& strLine : SectionEntryLines(SplitIniLines(strText), strSection)) {
        // Lines past the section buffer are not read; the one that does not fit whole is
        // dropped too rather than restored cut, as a cut path names another file.
        nUsed += strLine.size() + 1;
        // Two lines of 2999 bytes need 1 + 3000 + 3000 = 6001, so the second is dropped. Lines
        // skipped by the next test have already been counted here.
        if (nUsed > kSectionBufferSize)
            break;
        if (strLine.size() + 1 > kLineBufferSize || strLine.find('\0') != std::string::npos)
            continue;
        // Only the first "=" splits: "a=b=c" gives the key "a" and the value "b=c". Blanks are
        // kept in both.
        const std::size_t nEquals = strLine.find('=');
        if (nEquals == std::string::npos) {
            vecKeys.emplace_back();
            vecValues.push_back(strLine);
        } else {
            vecKeys.push_back(strLine.substr(0, nEquals));
            vecValues.push_back(strLine.substr(nEquals + 1));
        }
    }
    return static_cast<std::int32_t>(vecKeys.size());
}

std::int32_t CIniFile::WriteAllSections(const std::string& strFile,
                                        const std::vector<IniSection>& vecSections) {
    if (strFile.empty())
        return EINVAL;
    // Everything is checked before the write, so one bad entry leaves the file untouched.
    for (const IniSection& section : vecSections) {
        if (!IsValidIniSectionName(section.strName))
            return EINVAL;
        for (const auto& [strKey, strValue] : section.vecEntries) {
            if (!IsValidIniKey(strKey) || !IsValidIniValue(strValue))
                return EINVAL;
        }
    }
    const std::int32_t nError = ReplaceFileContents(strFile, FormatIniSections(vecSections));
    // After a failed write the file attached before stays attached.
    if (nError == 0)
        m_strFile = strFile;
    return nError;
}
