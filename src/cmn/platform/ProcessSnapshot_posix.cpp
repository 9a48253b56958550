#include "cmn/platform/ProcessSnapshot.h"

#include "cmn/memory/process/oxl_ImageHeaderProbe.h"
#include "cmn/memory/process/oxl_ProcessMaps.h"
#include "cmn/oxl_PathText.h"
#include "cmn/oxl_WholeNumber.h"
#include "cmn/platform/ImageMemory.h"
#include "cmn/platform/ProcFile_posix.h"
#include "cmn/platform/ProcessHandle.h"

#include <algorithm>
#include <dirent.h>

namespace {
// A process may hold up to vm.max_map_count (65530 by default) mappings of a
// few hundred bytes of text each; this leaves room for raised limits.
constexpr std::size_t kMaxMapsTextBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxCommBytes = 256;

bool ProbeEveryFile(const std::string&) {
    return true;
}
} // namespace

// Skipping the files the filter turns down keeps ordinary Linux processes from
// costing memory reads at all.
std::int32_t SnapshotModules(std::uint32_t dwProcessId, const ModuleProbeFilter& shouldProbe,
                             ModEntryList& modules) {
    modules.clear();
    std::string strMaps;
    if (dwProcessId == 0 ||
        !ReadProcFile(ProcPath(dwProcessId, "maps"), kMaxMapsTextBytes, strMaps))
        return kProcessListFailed;
    // Without the right to read its memory no headers can be probed: the
    // process's files are then listed by their mappings alone.
    CProcessHandle process = CProcessHandle::Open(dwProcessId, false);
    const std::size_t cbPage = SystemPageSize();
    ImageHeaderProbe probe = [&](const MapsRegion& region) -> std::optional<ImageHeaderInfo> {
        if (!process || !shouldProbe(FileNameOfPath(region.m_strPath)))
            return std::nullopt;
        return ReadImageHeader(process, region.m_qwStart, cbPage);
    };
    modules = BuildModuleList(ParseMapsText(strMaps), probe, cbPage);
    return modules.empty() ? kProcessListEmpty : 0;
}

namespace {
const ModuleEntry* FindMainModule(const ModEntryList& modules) {
    auto it = std::find_if(modules.begin(), modules.end(), IsMainModule);
    return it == modules.end() ? nullptr : &*it;
}

bool ParseProcessId(const char* pszName, std::uint32_t& dwProcessId) {
    return ParseWholeNumber(pszName, 10, dwProcessId) && dwProcessId != 0;
}

// False when the process ended before anything about it could be read.
bool DescribeProcess(std::uint32_t dwProcessId, ProcessEntry& entry) {
    entry.m_dwProcessId = dwProcessId;
    // The main module may have any name (Saver.scr), so every file is probed.
    ModEntryList modules;
    if (SnapshotModules(dwProcessId, ProbeEveryFile, modules) == 0) {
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

std::int32_t SnapshotProcesses(ProcEntryList& processes) {
    DIR* pProc = opendir("/proc");
    if (pProc == nullptr)
        return kProcessListFailed;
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
    return processes.empty() ? kProcessListEmpty : 0;
}

std::string ModuleFileNameAt(std::uint32_t dwProcessId, std::uint64_t qwBase) {
    std::string strMaps;
    if (dwProcessId == 0 ||
        !ReadProcFile(ProcPath(dwProcessId, "maps"), kMaxMapsTextBytes, strMaps))
        return {};
    for (const MapsRegion& region : ParseMapsText(strMaps))
        if (region.m_qwStart == qwBase && IsFileRegion(region))
            return FileNameOfPath(region.m_strPath);
    return {};
}
