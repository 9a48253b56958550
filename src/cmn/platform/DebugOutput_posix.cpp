#include "cmn/platform/DebugOutput.h"

#include <cstdio>

void WriteDebugOutput(const char* pszLine) {
    std::fputs(pszLine, stderr);
    std::fflush(stderr);
}
