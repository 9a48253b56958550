#include "cmn/platform/DebugOutput.h"

#include <cstdio>
#include <cstring>

// The log's texts carry no line end of their own; on a terminal or in a file
// each would run into the next without one.
void WriteDebugOutput(const char* pszLine) {
    std::fputs(pszLine, stderr);
    const std::size_t nLength = std::strlen(pszLine);
    if (nLength == 0 || pszLine[nLength - 1] != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}
