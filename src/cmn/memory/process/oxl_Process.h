#pragma once
// The processes of the system and the modules loaded into one of them, from
// the system's snapshots (cmn/platform/ProcessSnapshot.h: Toolhelp on Windows,
// /proc on Linux, where the PE modules are those of Windows programs running
// under Wine).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ProcessEntry {
    std::uint32_t m_dwProcessId = 0;
    // The main module's file name, else that of /proc/PID/exe, else comm.
    std::string m_strExeFile;
    // The main module's or /proc/PID/exe's full path; empty when neither is known.
    std::string m_strExePath;
};

struct ModuleEntry {
    std::string m_strModule;  // file name
    std::string m_strExePath; // full path, without the kernel's " (deleted)" mark
    // Addresses of a 64-bit process need all 64 bits.
    std::uint64_t m_qwBaseAddress = 0;
    std::uint64_t m_qwSize = 0; // bytes in memory
    bool m_bPeImage = false;
    // The kernel marks the mapping " (deleted)": the file was removed or
    // replaced while mapped, so the path no longer leads to these bytes.
    bool m_bFileDeleted = false;
    std::uint16_t m_wCharacteristics = 0; // the PE file header's; 0 for other files
};

using ProcEntryList = std::vector<ProcessEntry>;
using ModEntryList = std::vector<ModuleEntry>;

inline constexpr std::int32_t kProcessListFailed = -1;
inline constexpr std::int32_t kProcessListEmpty = -500;

// Every process, the program's own included: first those whose executable is
// known, by ascending id, then the others (kernel threads, and processes whose
// executable may not be read) by ascending id. 0; -1 and a log line when
// the system cannot list them; -500 when it lists none.
std::int32_t GetProcEntryList(ProcEntryList& processes);
// The modules of a process (on Linux its mapped files) in the system's order.
// 0; -1 and a log line when they cannot be listed (gone, or another user's);
// -500 when there are none.
std::int32_t GetModEntryList(std::uint32_t dwProcessId, ModEntryList& modules);
// The first module whose file name equals pszModule regardless of case. 0 when
// found; -1 when the modules cannot be listed (nothing logged) or pszModule is null;
// -500 when no module has that name.
std::int32_t FindProcessModule(std::uint32_t dwProcessId, const char* pszModule,
                               ModuleEntry& module);

// A PE image whose file header has no DLL flag, whatever the file's extension
// (a screen saver is a .scr).
bool IsMainModule(const ModuleEntry& module);
