#pragma once
// The debug privilege and opening a process to read its memory, with
// Privilege_posix.cpp and Privilege_win32.cpp beside it. Windows enables
// SeDebugPrivilege in the program's token (OpenProcessToken,
// LookupPrivilegeValueW, AdjustTokenPrivileges). Linux has no switch: what
// matters is whether the program may read the memory of other users'
// processes (CAP_SYS_PTRACE).

#include "cmn/platform/ProcessHandle.h"

#include <cstdint>

inline constexpr const char* kDebugPrivilege = "SeDebugPrivilege";
inline constexpr std::uint32_t kProcessVmRead = 0x0010;
inline constexpr std::uint32_t kProcessQueryInformation = 0x0400;
inline constexpr std::uint32_t kProcessQueryLimitedInformation = 0x1000;

// True when the privilege is (Windows: now) enabled or disabled as asked:
// Windows adjusts the token and reads the last error right after, so a
// privilege the user does not hold gives false. Linux tells whether the
// process holds it in its effective capability set; bEnable changes nothing.
// False and a log line when the process cannot be opened (its status read);
// false for a name that is not known.
bool AdjustProcPrivilege(std::uint32_t dwProcessId, const char* pszPrivilege, bool bEnable);

// A handle to a process that exists and whose memory the program may read, or an
// empty one. Only reading can be granted: any other access right gives none.
CProcessHandle OpenProcessWithDebugPrivilege(std::uint32_t dwDesiredAccess, bool bInheritHandle,
                                             std::uint32_t dwProcessId);
