// lumvex-dump.exe run in a job object, bounded as the broken-image tests bound
// their children.

#include "DumpRun.h"

#include "HangLimit.h"
#include "JobRun.h"

#include <sstream>

namespace {
constexpr std::size_t kDumpMemoryLimit = std::size_t{1} << 30;
} // namespace

bool SpawnDump(const std::vector<std::string>& vecArgs, CDumpRun& run) {
    const CJobRun job = RunInJob(LUMVEX_DUMP_EXE, vecArgs, kHangLimitSeconds, kDumpMemoryLimit);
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
