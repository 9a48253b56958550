#pragma once
// The files lumvex-dump --summary goes through, one at a time and in order:
// each argument a file, a directory walked recursively with each directory's
// entries in bytewise name order, or "-" for paths read from standard input,
// one a line. Only the directories on the way are held, never the whole list.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CSummaryPath {
    std::string strPath;
    std::string strWhyNot; // empty for a file to summarize, else why it is none
};

class CSummaryPaths {
public:
    // pStdin: where "-" reads from.
    CSummaryPaths(std::vector<std::string> vecArgs, std::FILE* pStdin);
    // The next path; none after the last.
    std::optional<CSummaryPath> Next();

private:
    struct CDirectory {
        std::string strPath;
        std::vector<std::string> vecNames; // sorted; taken from the back
    };
    std::optional<CSummaryPath> Consider(const std::string& strPath, bool bNamed);
    std::optional<std::string> NextStdinLine();

    std::vector<std::string> m_vecArgs;
    std::size_t m_nNextArg = 0;
    std::FILE* m_pStdin;
    bool m_bReadingStdin = false;
    std::vector<CDirectory> m_stack;
};
