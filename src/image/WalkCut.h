#pragma once
// A list that a walk stopped at one of WalkLimits.h's limits while the
// directory claims more entries. A list cut in silence looks whole, so the
// walk writes a trace line and the views add a last row saying so.

#include <cstdint>
#include <optional>
#include <string>

struct CWalkCut {
    const char* pszLimit;    // the limit's name in WalkLimits.h
    std::uint32_t dwListed;  // entries listed: the list stops here
    std::uint64_t qwClaimed; // entries the directory claims
};
using WalkCut = std::optional<CWalkCut>;

// The text that tells the user, the same for every list.
std::string WalkCutText(const CWalkCut& cut);
// The trace line: which list, which limit, and the text.
void TraceWalkCut(const char* pszList, const CWalkCut& cut);
