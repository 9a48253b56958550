#include "SummaryPaths.h"

#include "cmn/platform/DirectoryEntries.h"

#include <algorithm>

namespace {
std::string Join(const std::string& strDir, const std::string& strName) {
    if (!strDir.empty() && (strDir.back() == '/' || strDir.back() == kPathSeparator))
        return strDir + strName;
    return strDir + kPathSeparator + strName;
}

// Directories deeper than this are not entered: a file system can nest
// further than any tree of programs worth summarizing.
constexpr std::size_t kMaxDepth = 256;
} // namespace

CSummaryPaths::CSummaryPaths(std::vector<std::string> vecArgs, std::FILE* pStdin)
    : m_vecArgs(std::move(vecArgs)), m_pStdin(pStdin) {}

std::optional<std::string> CSummaryPaths::NextStdinLine() {
    std::string strLine;
    int ch = 0;
    bool bAny = false;
    while ((ch = std::fgetc(m_pStdin)) != EOF) {
        bAny = true;
        if (ch == '\n')
            break;
        strLine.push_back(static_cast<char>(ch));
    }
    if (!bAny)
        return std::nullopt;
    if (!strLine.empty() && strLine.back() == '\r')
        strLine.pop_back();
    return strLine;
}

// A file gives its path; a directory is entered and gives nothing yet.
std::optional<CSummaryPath> CSummaryPaths::Consider(const std::string& strPath, bool bNamed) {
    // A directory named by the user is entered even through a link; inside a
    // walk a link is followed only to a file, so no walk can go round in a circle.
    PathType eType = GetPathType(strPath, bNamed);
    if (eType == PathType::Other && !bNamed) {
        const PathType eTarget = GetPathType(strPath, true);
        if (eTarget == PathType::File)
            eType = PathType::File;
        else if (eTarget == PathType::Directory)
            return CSummaryPath{strPath, "a link to a directory, not followed"};
        else if (eTarget == PathType::Missing)
            return CSummaryPath{strPath, "cannot be read"};
    }
    switch (eType) {
    case PathType::File:
        return CSummaryPath{strPath, {}};
    case PathType::Missing:
        return CSummaryPath{strPath, "cannot be read"};
    case PathType::Other:
        return CSummaryPath{strPath, "not a regular file"};
    case PathType::Directory:
        break;
    }
    if (m_stack.size() >= kMaxDepth)
        return CSummaryPath{strPath, "a directory nested too deep, not entered"};
    CDirectory directory{strPath, DirectoryEntryNames(strPath)};
    std::erase_if(directory.vecNames,
                  [](const std::string& strName) { return strName == "." || strName == ".."; });
    // Bytewise order, taken from the back.
    std::sort(directory.vecNames.begin(), directory.vecNames.end(), std::greater<>());
    m_stack.push_back(std::move(directory));
    return std::nullopt;
}

std::optional<CSummaryPath> CSummaryPaths::Next() {
    for (;;) {
        if (!m_stack.empty()) {
            CDirectory& top = m_stack.back();
            if (top.vecNames.empty()) {
                m_stack.pop_back();
                continue;
            }
            const std::string strPath = Join(top.strPath, top.vecNames.back());
            top.vecNames.pop_back();
            if (auto path = Consider(strPath, false))
                return path;
            continue;
        }
        if (m_bReadingStdin) {
            if (auto line = NextStdinLine()) {
                if (line->empty())
                    continue;
                if (auto path = Consider(*line, true))
                    return path;
                continue;
            }
            m_bReadingStdin = false;
        }
        if (m_nNextArg == m_vecArgs.size())
            return std::nullopt;
        const std::string& strArg = m_vecArgs[m_nNextArg++];
        if (strArg == "-") {
            m_bReadingStdin = m_pStdin != nullptr;
            continue;
        }
        if (auto path = Consider(strArg, true))
            return path;
    }
}
