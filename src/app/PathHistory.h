#pragma once
// The history of loaded paths, the most recent first, and its section "FilePath" in
// Config.ini. Qt-free: the main dialog's combo box shows this list as it is.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CPathHistory {
public:
    CPathHistory() = default;
    // A history that holds these entries as they are, the most recent first.
    explicit CPathHistory(std::vector<std::string> vecPaths) : m_vecPaths(std::move(vecPaths)) {}

    const std::vector<std::string>& GetPaths() const { return m_vecPaths; }

    // Puts the path first; an entry equal to it without regard to case goes (one at
    // most). An empty path changes nothing and gives false.
    bool Add(const std::string& strPath);

    // Appends the entries of section "FilePath" of strIniFile in file order. false when
    // the file does not exist or the section has no line.
    bool Load(const std::string& strIniFile);

    // Writes strIniFile anew: section "Information", then "FilePath" with Path_1, Path_2, …
    // in list order. 0 when written; otherwise an errno, and the old file is as it was.
    std::int32_t Save(const std::string& strIniFile) const;

private:
    std::vector<std::string> m_vecPaths;
};
