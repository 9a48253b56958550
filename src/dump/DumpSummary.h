#pragma once
// lumvex-dump --summary: one line per file, in input order, computed by
// --jobs threads and written as soon as each line's turn comes. At most a few
// lines per job wait at any time, so memory stays bounded whatever the number
// of files.

#include "DumpOptions.h"
#include "OutBuffer.h"

#include <cstdio>

// Writes the lines to out; a progress line goes to pProgress when given.
void WriteSummary(const CDumpOptions& options, COutBuffer& out, std::FILE* pStdin,
                  std::FILE* pProgress);
