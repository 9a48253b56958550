// lumvex-dump.exe run in a job object, bounded as the broken-image tests bound
// their children.

#include "DumpRun.h"

#include "HangLimit.h"
#include "JobRun.h"

#include <sstream>

namespace {
// Room for the largest image buffer (4 GiB, committed whole) and the lists
// over it; a walk that allocates without bound still stops here.
constexpr std::size_t kDumpCommitLimit =
    sizeof(void*) == 8 ? std::size_t{6} << 30 : std::size_t{3} << 30;
} // namespace

bool SpawnDump(const std::vector<std::string>& vecArgs, CDumpRun& run) {
    const CJobRun job = RunInJob(LUMVEX_DUMP_EXE, vecArgs, kHangLimitSeconds, kDumpCommitLimit);
    if (!job.m_bStarted)
        return false;
    run.m_nExit = job.m_bTimedOut ? -1 : static_cast<int>(job.m_dwExitCode);
    run.m_strOut = job.m_strOut;
    run.m_strErr = job.m_strErr;
    return true;
}

std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> vecLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}
