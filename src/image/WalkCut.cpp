/*
 * Words a cut list for the user and reuses that same text in the trace line, where the list and
 * limit names are added.
 */
#include "image/WalkCut.h"

#include "cmn/oxl_Log.h"

#include <cstdio>

std::string WalkCutText(const CWalkCut& cut) {
    char szText[128];
    std::snprintf(szText, sizeof szText, "列表在 %u 项处截断，目录声明 %llu 项",
                  static_cast<unsigned>(cut.dwListed),
                  static_cast<unsigned long long>(cut.qwClaimed));
    return szText;
}

void TraceWalkCut(const char* pszList, const CWalkCut& cut) {
    LogTrace("%s: %s (walk_limits::%s)", pszList, WalkCutText(cut).c_str(), cut.pszLimit);
}
