#pragma once
// Privileges on Linux: nothing can be switched on; what matters is whether the
// program may read the memory of other users' processes (CAP_SYS_PTRACE).

#include "cmn/memory/process/oxl_ProcessHandle.h"

#include <cstdint>
#include <string_view>

inline constexpr const char* kDebugPrivilege = "SeDebugPrivilege";
inline constexpr std::uint32_t kProcessVmRead = 0x0010;
inline constexpr std::uint32_t kProcessQueryInformation = 0x0400;
inline constexpr std::uint32_t kProcessQueryLimitedInformation = 0x1000;

// True when the process holds the privilege in its effective capability set;
// bEnable changes nothing, since there is no switch. False and a log line when
// the process's status cannot be read; false for a name that is not known.
bool AdjustProcPrivilege(std::uint32_t dwProcessId, const char* pszPrivilege, bool bEnable);

// A handle to a process that exists and whose memory the program may read, or an
// empty one. Only reading can be granted: any other access right gives none.
CProcessHandle OpenProcessWithDebugPrivilege(std::uint32_t dwDesiredAccess, bool bInheritHandle,
                                             std::uint32_t dwProcessId);

// Whether the CapEff line of a /proc/PID/status text holds the capability.
bool HasEffectiveCapability(std::string_view statusText, int nCapability);
