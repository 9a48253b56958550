#include "app/PathHistory.h"

#include "app/IniFile.h"
#include "app/ProductName.h"
#include "cmn/AsciiCase.h"
#include "cmn/oxl_Log.h"

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kHistorySection = "FilePath";
constexpr const char* kInformationSection = "Information";
constexpr const char* kHistoryKeyPrefix = "Path_";
constexpr const char* kCompany = "Quenmark 作品";
} // namespace

bool CPathHistory::Add(const std::string& strPath) {
    if (strPath.empty())
        return false;
    const auto itSame =
        std::find_if(m_vecPaths.begin(), m_vecPaths.end(), [&](const std::string& strEntry) {
            return EqualsAsciiNoCase(strEntry, strPath);
        });
    // Erasing before the insert moves a known path to the front in its new spelling; the insert
    // would invalidate itSame.
    if (itSame != m_vecPaths.end())
        m_vecPaths.erase(itSame);
    m_vecPaths.insert(m_vecPaths.begin(), strPath);
    return true;
}

bool CPathHistory::Load(const std::string& strIniFile) {
    CIniFile iniFile;
    if (!iniFile.Attach(strIniFile))
        return false;
    LogTrace(" Read Ini Path : %s", strIniFile.c_str());

    std::vector<std::string> vecKeys;
    std::vector<std::string> vecValues;
    if (iniFile.ReadSection(kHistorySection, vecKeys, vecValues) == 0)
        return false;
    // Only the order of the lines counts; the key names are not looked at.
    for (const std::string& strValue : vecValues) {
        LogTrace("AddString : %s", strValue.c_str());
        // Appended without going through Add, so the file's order is kept, and duplicates or
        // entries already in the list stay.
        m_vecPaths.push_back(strValue);
    }
    return true;
}

std::int32_t CPathHistory::Save(const std::string& strIniFile) const {
    LogTrace("Ini FilePath : %s", strIniFile.c_str());
    std::vector<IniSection> vecSections{
        {kInformationSection,
         {{"Product", product::kName}, {"Edition", product::kVersion}, {"Company", kCompany}}}};

    IniSection history{kHistorySection, {}};
    for (std::size_t i = 0; i < m_vecPaths.size(); ++i) {
        // A path with a line break would read back as other entries: it is not kept.
        if (!IsValidIniValue(m_vecPaths[i]))
            continue;
        const std::string strKey = kHistoryKeyPrefix + std::to_string(i + 1);
        history.vecEntries.emplace_back(strKey, m_vecPaths[i]);
    }
    const bool bHistory = !history.vecEntries.empty();
    if (bHistory)
        vecSections.push_back(std::move(history));

    CIniFile iniFile;
    const std::int32_t nResult = iniFile.WriteAllSections(strIniFile, vecSections);
    // The file is replaced whole or not at all: the keys are traced once they are in it.
    if (nResult == 0 && bHistory)
        for (const auto& [strKey, strValue] : vecSections.back().vecEntries)
            LogTrace("SectionName : %s, Key : %s, Value : %s", kHistorySection, strKey.c_str(),
                     strValue.c_str());
    return nResult;
}
