// The process library's lists over the system's snapshots
// (cmn/platform/ProcessSnapshot.h), with the codes and the log lines the
// callers rely on.

#include "cmn/memory/process/oxl_Process.h"

#include "cmn/AsciiCase.h"
#include "cmn/oxl_Log.h"
#include "cmn/platform/ProcessSnapshot.h"

#include <algorithm>

namespace {
const char* const kSourceFile = "cmn/memory/process/oxl_Process";
// The lines the log has always named for these reports, whatever this file's layout.
constexpr std::int32_t kProcListFailedLine = 104;
constexpr std::int32_t kModListFailedLine = 188;
constexpr std::uint16_t kImageFileDll = 0x2000;
} // namespace

bool IsMainModule(const ModuleEntry& module) {
    return module.m_bPeImage && (module.m_wCharacteristics & kImageFileDll) == 0;
}

std::int32_t GetProcEntryList(ProcEntryList& processes) {
    processes.clear();
    processes.shrink_to_fit();
    const std::int32_t nResult = SnapshotProcesses(processes);
    if (nResult == kProcessListFailed)
        LogError(kSourceFile, kProcListFailedLine,
                 "In GetProcEntryList.\t\tCreateToolhelp32Snapshot failed!");
    // Kernel threads are most of a system's entries and have no executable:
    // after the processes people look for, not among them.
    std::stable_partition(processes.begin(), processes.end(),
                          [](const ProcessEntry& entry) { return !entry.m_strExePath.empty(); });
    return nResult;
}

std::int32_t GetModEntryList(std::uint32_t dwProcessId, ModEntryList& modules) {
    modules.clear();
    ModuleProbeFilter probeAll = [](const std::string&) { return true; };
    const std::int32_t nResult =
        dwProcessId == 0 ? kProcessListFailed : SnapshotModules(dwProcessId, probeAll, modules);
    if (nResult == kProcessListFailed)
        LogError(kSourceFile, kModListFailedLine,
                 "In GetModEntryList.\t\tCreateToolhelp32Snapshot failed! pid = %d",
                 static_cast<int>(dwProcessId));
    if (nResult != 0) {
        modules.clear();
        modules.shrink_to_fit();
    }
    return nResult;
}

std::int32_t FindProcessModule(std::uint32_t dwProcessId, const char* pszModule,
                               ModuleEntry& module) {
    if (pszModule == nullptr || dwProcessId == 0)
        return kProcessListFailed;
    // Other files' sizes do not change the size of the one asked for.
    const std::string_view strWanted = pszModule;
    ModuleProbeFilter probeNamed = [strWanted](const std::string& strFileName) {
        return EqualsAsciiNoCase(strFileName, strWanted);
    };
    ModEntryList modules;
    const std::int32_t nResult = SnapshotModules(dwProcessId, probeNamed, modules);
    if (nResult != 0)
        return nResult;
    auto it = std::find_if(modules.begin(), modules.end(), [&](const ModuleEntry& candidate) {
        return EqualsAsciiNoCase(candidate.m_strModule, strWanted);
    });
    if (it == modules.end())
        return kProcessListEmpty;
    module = *it;
    return 0;
}
