#include "cmn/memory/process/oxl_Process.h"

#include "cmn/memory/process/oxl_ImageHeaderProbe.h"
#include "cmn/memory/process/oxl_ProcFile.h"
#include "cmn/memory/process/oxl_ProcessHandle.h"
#include "cmn/memory/process/oxl_ProcessMaps.h"
#include "cmn/oxl_Log.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <functional>
#include <strings.h>
#include <unistd.h>

namespace {
const char* const kSourceFile = "cmn/memory/process/oxl_Process";
// The lines the log has always named for these reports, whatever this file's layout.
constexpr std::int32_t kProcListFailedLine = 104;
constexpr std::int32_t kModListFailedLine = 188;
// A process may hold up to vm.max_map_count (65530 by default) mappings of a
// few hundred bytes of text each; this leaves room for raised limits.
constexpr std::size_t kMaxMapsTextBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxCommBytes = 256;
constexpr std::uint16_t kImageFileDll = 0x2000;

// Which mapped files are worth reading PE headers for.
using ProbeFilter = std::function<bool(const std::string& strFileName)>;

bool ProbeEveryFile(const std::string&) {
    return true;
}

std::string ProcPath(std::uint32_t dwProcessId, const char* pszEntry) {
    return "/proc/" + std::to_string(dwProcessId) + "/" + pszEntry;
}

std::size_t PageSize() {
    long nPageSize = sysconf(_SC_PAGESIZE);
    return nPageSize > 0 ? static_cast<std::size_t>(nPageSize) : 4096;
}

// 0, -1 when the maps cannot be read, -500 when no file is mapped. Logs nothing.
std::int32_t CollectModules(std::uint32_t dwProcessId, const ProbeFilter& shouldProbe,
                            ModEntryList& modules) {
    modules.clear();
    std::string strMaps;
    if (dwProcessId == 0 ||
        !ReadProcFile(ProcPath(dwProcessId, "maps"), kMaxMapsTextBytes, strMaps))
        return kProcessListFailed;
    // Without the right to read its memory no headers can be probed: the
    // process's files are then listed by their mappings alone.
    CProcessHandle process = CProcessHandle::Open(dwProcessId, false);
    const std::size_t cbPage = PageSize();
    ImageHeaderProbe probe = [&](const MapsRegion& region) -> std::optional<ImageHeaderInfo> {
        if (!process || !shouldProbe(FileNameOfPath(region.m_strPath)))
            return std::nullopt;
        return ReadImageHeader(process, region.m_qwStart, cbPage);
    };
    modules = BuildModuleList(ParseMapsText(strMaps), probe, cbPage);
    return modules.empty() ? kProcessListEmpty : 0;
}

const ModuleEntry* FindMainModule(const ModEntryList& modules) {
    auto it = std::find_if(modules.begin(), modules.end(), IsMainModule);
    return it == modules.end() ? nullptr : &*it;
}

bool ParseProcessId(const char* pszName, std::uint32_t& dwProcessId) {
    const char* pEnd = pszName + std::char_traits<char>::length(pszName);
    auto [pStop, error] = std::from_chars(pszName, pEnd, dwProcessId, 10);
    return pszName != pEnd && error == std::errc() && pStop == pEnd && dwProcessId != 0;
}

// False when the process ended before anything about it could be read.
bool DescribeProcess(std::uint32_t dwProcessId, ProcessEntry& entry) {
    entry.m_dwProcessId = dwProcessId;
    // The main module may have any name (Saver.scr), so every file is probed.
    ModEntryList modules;
    if (CollectModules(dwProcessId, ProbeEveryFile, modules) == 0) {
        if (const ModuleEntry* pMain = FindMainModule(modules)) {
            entry.m_strExeFile = pMain->m_strModule;
            entry.m_strExePath = pMain->m_strExePath;
            return true;
        }
    }
    if (ReadProcLink(ProcPath(dwProcessId, "exe"), entry.m_strExePath)) {
        // Named as its mapping is, so the module search finds it by this name.
        StripDeletedMark(entry.m_strExePath);
        entry.m_strExeFile = FileNameOfPath(entry.m_strExePath);
        return true;
    }
    std::string strComm;
    if (!ReadProcFile(ProcPath(dwProcessId, "comm"), kMaxCommBytes, strComm))
        return false;
    if (!strComm.empty() && strComm.back() == '\n')
        strComm.pop_back();
    entry.m_strExeFile = strComm;
    return true;
}
} // namespace

bool IsMainModule(const ModuleEntry& module) {
    return module.m_bPeImage && (module.m_wCharacteristics & kImageFileDll) == 0;
}

std::int32_t GetProcEntryList(ProcEntryList& processes) {
    processes.clear();
    processes.shrink_to_fit();
    DIR* pProc = opendir("/proc");
    if (pProc == nullptr) {
        LogError(kSourceFile, kProcListFailedLine,
                 "In GetProcEntryList.\t\tCreateToolhelp32Snapshot failed!");
        return kProcessListFailed;
    }
    std::vector<std::uint32_t> processIds;
    while (const dirent* pEntry = readdir(pProc)) {
        std::uint32_t dwProcessId = 0;
        if (ParseProcessId(pEntry->d_name, dwProcessId))
            processIds.push_back(dwProcessId);
    }
    closedir(pProc);
    std::sort(processIds.begin(), processIds.end());
    for (std::uint32_t dwProcessId : processIds) {
        ProcessEntry entry;
        if (DescribeProcess(dwProcessId, entry))
            processes.push_back(std::move(entry));
    }
    // Kernel threads are most of a system's entries and have no executable:
    // after the processes people look for, not among them.
    std::stable_partition(processes.begin(), processes.end(),
                          [](const ProcessEntry& entry) { return !entry.m_strExePath.empty(); });
    return processes.empty() ? kProcessListEmpty : 0;
}

std::int32_t GetModEntryList(std::uint32_t dwProcessId, ModEntryList& modules) {
    std::int32_t nResult = CollectModules(dwProcessId, ProbeEveryFile, modules);
    if (nResult == kProcessListFailed)
        LogError(kSourceFile, kModListFailedLine,
                 "In GetModEntryList.\t\tCreateToolhelp32Snapshot failed! pid = %d",
                 static_cast<int>(dwProcessId));
    if (nResult != 0)
        modules.shrink_to_fit();
    return nResult;
}

std::int32_t FindProcessModule(std::uint32_t dwProcessId, const char* pszModule,
                               ModuleEntry& module) {
    if (pszModule == nullptr)
        return kProcessListFailed;
    // Other files' sizes do not change the size of the one asked for.
    ProbeFilter probeNamed = [pszModule](const std::string& strFileName) {
        return strcasecmp(strFileName.c_str(), pszModule) == 0;
    };
    ModEntryList modules;
    std::int32_t nResult = CollectModules(dwProcessId, probeNamed, modules);
    if (nResult != 0)
        return nResult;
    for (const ModuleEntry& candidate : modules) {
        if (strcasecmp(candidate.m_strModule.c_str(), pszModule) == 0) {
            module = candidate;
            return 0;
        }
    }
    return kProcessListEmpty;
}
