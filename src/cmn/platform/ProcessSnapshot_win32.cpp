#include "cmn/platform/ProcessSnapshot.h"

#include "cmn/memory/process/oxl_ImageHeaderProbe.h"
#include "cmn/platform/ImageMemory.h"
#include "cmn/platform/Privilege.h"
#include "cmn/platform/ProcessHandle.h"
#include "cmn/platform/WideText_win32.h"

#include <algorithm>
#include <vector>
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

namespace {
// Closes a snapshot on every path out.
class CSnapshot {
public:
    explicit CSnapshot(HANDLE h) : m_h(h) {}
    ~CSnapshot() {
        if (IsValid())
            CloseHandle(m_h);
    }
    CSnapshot(const CSnapshot&) = delete;
    CSnapshot& operator=(const CSnapshot&) = delete;
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

// The debug privilege is on for one enumeration, and off again after it.
class CDebugPrivilegeBracket {
public:
    CDebugPrivilegeBracket() { AdjustProcPrivilege(GetCurrentProcessId(), kDebugPrivilege, true); }
    ~CDebugPrivilegeBracket() {
        AdjustProcPrivilege(GetCurrentProcessId(), kDebugPrivilege, false);
    }
    CDebugPrivilegeBracket(const CDebugPrivilegeBracket&) = delete;
    CDebugPrivilegeBracket& operator=(const CDebugPrivilegeBracket&) = delete;
};

// A 64-bit build lists the modules of 32-bit processes too.
constexpr DWORD kModuleSnapshotFlags = TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32;
// A module snapshot fails with ERROR_BAD_LENGTH while the process is still
// loading its modules; a few tries get past that.
constexpr int kModuleSnapshotTries = 8;

HANDLE TakeModuleSnapshot(std::uint32_t dwProcessId) {
    HANDLE hSnapshot = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < kModuleSnapshotTries; ++nTry) {
        hSnapshot = CreateToolhelp32Snapshot(kModuleSnapshotFlags, dwProcessId);
        if (hSnapshot != INVALID_HANDLE_VALUE || GetLastError() != ERROR_BAD_LENGTH)
            break;
    }
    return hSnapshot;
}

// The full path of a process's executable; empty when it may not be asked.
std::string ProcessImagePath(DWORD dwProcessId) {
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId);
    if (hProcess == nullptr)
        return {};
    wchar_t szPath[32768];
    DWORD cchPath = static_cast<DWORD>(sizeof szPath / sizeof szPath[0]);
    std::string strPath;
    if (QueryFullProcessImageNameW(hProcess, 0, szPath, &cchPath))
        strPath = Utf8FromWide(std::wstring_view(szPath, cchPath));
    CloseHandle(hProcess);
    return strPath;
}

// true for a 32-bit process seen from a 64-bit build.
bool IsOtherWidthProcess(HANDLE hProcess) {
    BOOL bWow64 = FALSE;
    return sizeof(void*) == 8 && IsWow64Process(hProcess, &bWow64) && bWow64;
}

// Wine's Toolhelp cannot list the modules of a 32-bit process from a 64-bit
// program (ERROR_NOACCESS), where Windows does with TH32CS_SNAPMODULE32; the
// 32-bit module list of psapi can. Only used when the snapshot failed.
bool ListModules32(std::uint32_t dwProcessId, ModEntryList& modules) {
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId);
    if (hProcess == nullptr)
        return false;
    std::vector<HMODULE> vecHandles(1024);
    DWORD cbNeeded = 0;
    const bool bListed =
        IsOtherWidthProcess(hProcess) &&
        EnumProcessModulesEx(hProcess, vecHandles.data(),
                             static_cast<DWORD>(vecHandles.size() * sizeof(HMODULE)), &cbNeeded,
                             LIST_MODULES_32BIT);
    const std::size_t nModules =
        bListed ? std::min<std::size_t>(cbNeeded / sizeof(HMODULE), vecHandles.size()) : 0;
    for (std::size_t i = 0; i < nModules; ++i) {
        MODULEINFO info{};
        wchar_t szName[MAX_PATH] = {};
        wchar_t szPath[MAX_PATH] = {};
        if (!GetModuleInformation(hProcess, vecHandles[i], &info, sizeof info))
            continue;
        GetModuleBaseNameW(hProcess, vecHandles[i], szName, MAX_PATH);
        GetModuleFileNameExW(hProcess, vecHandles[i], szPath, MAX_PATH);
        ModuleEntry module;
        module.m_strModule = Utf8FromWide(szName);
        module.m_strExePath = Utf8FromWide(szPath);
        module.m_qwBaseAddress = reinterpret_cast<std::uintptr_t>(info.lpBaseOfDll);
        module.m_qwSize = info.SizeOfImage;
        module.m_bPeImage = true;
        modules.push_back(std::move(module));
    }
    CloseHandle(hProcess);
    return bListed;
}

ModuleEntry ModuleOf(const MODULEENTRY32W& record) {
    ModuleEntry module;
    module.m_strModule = Utf8FromWide(record.szModule);
    module.m_strExePath = Utf8FromWide(record.szExePath);
    module.m_qwBaseAddress = reinterpret_cast<std::uintptr_t>(record.modBaseAddr);
    module.m_qwSize = record.modBaseSize;
    // Toolhelp lists loaded images only.
    module.m_bPeImage = true;
    return module;
}
} // namespace

std::int32_t SnapshotProcesses(ProcEntryList& processes) {
    CDebugPrivilegeBracket privilege;
    CSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return kProcessListFailed;
    PROCESSENTRY32W record{};
    record.dwSize = sizeof record;
    for (BOOL bMore = Process32FirstW(snapshot.Get(), &record); bMore;
         bMore = Process32NextW(snapshot.Get(), &record)) {
        ProcessEntry entry;
        entry.m_dwProcessId = record.th32ProcessID;
        entry.m_strExeFile = Utf8FromWide(record.szExeFile);
        entry.m_strExePath = ProcessImagePath(record.th32ProcessID);
        processes.push_back(std::move(entry));
    }
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& left, const ProcessEntry& right) {
                  return left.m_dwProcessId < right.m_dwProcessId;
              });
    return processes.empty() ? kProcessListEmpty : 0;
}

std::int32_t SnapshotModules(std::uint32_t dwProcessId, const ModuleProbeFilter& shouldProbe,
                             ModEntryList& modules) {
    modules.clear();
    CDebugPrivilegeBracket privilege;
    CSnapshot snapshot(TakeModuleSnapshot(dwProcessId));
    if (snapshot.IsValid()) {
        MODULEENTRY32W record{};
        record.dwSize = sizeof record;
        for (BOOL bMore = Module32FirstW(snapshot.Get(), &record); bMore;
             bMore = Module32NextW(snapshot.Get(), &record))
            modules.push_back(ModuleOf(record));
    } else if (!ListModules32(dwProcessId, modules)) {
        return kProcessListFailed;
    }
    // The system gives base and size; the headers add only the DLL flag, and
    // without the right to read them the module is listed as the system says.
    CProcessHandle process = CProcessHandle::Open(dwProcessId, false);
    const std::size_t cbPage = SystemPageSize();
    for (ModuleEntry& module : modules)
        if (process && shouldProbe(module.m_strModule))
            if (auto info = ReadImageHeader(process, module.m_qwBaseAddress, cbPage))
                module.m_wCharacteristics = info->m_wCharacteristics;
    return modules.empty() ? kProcessListEmpty : 0;
}

std::string ModuleFileNameAt(std::uint32_t dwProcessId, std::uint64_t qwBase) {
    ModEntryList modules;
    if (dwProcessId == 0 ||
        SnapshotModules(
            dwProcessId, [](const std::string&) { return false; }, modules) != 0)
        return {};
    for (const ModuleEntry& module : modules)
        if (module.m_qwBaseAddress == qwBase)
            return module.m_strModule;
    return {};
}
