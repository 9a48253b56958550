#pragma once
// The system's lists behind oxl_Process: every process, and the modules of
// one. POSIX reads /proc (the PE modules are those of Windows programs under
// Wine, whose files are mapped into an ordinary Linux process); Windows takes
// Toolhelp snapshots (CreateToolhelp32Snapshot, Process32FirstW/NextW,
// Module32FirstW/NextW, names converted to UTF-8). Nothing here logs: the
// callers in oxl_Process write the log lines.

#include "cmn/memory/process/oxl_Process.h"

#include <cstdint>
#include <functional>
#include <string>

// Which modules' PE headers are worth reading (by file name); the others are
// listed by what the system says alone. Toolhelp says the size itself, so
// Windows reads no headers but for the DLL flag.
using ModuleProbeFilter = std::function<bool(const std::string& strFileName)>;

// Every process by ascending id. 0, kProcessListFailed when the system cannot
// list them, kProcessListEmpty when it lists none.
std::int32_t SnapshotProcesses(ProcEntryList& processes);
// The modules of one process in the system's order. 0, kProcessListFailed
// when they cannot be listed (the process is gone, or another user's),
// kProcessListEmpty when there are none.
std::int32_t SnapshotModules(std::uint32_t dwProcessId, const ModuleProbeFilter& shouldProbe,
                             ModEntryList& modules);
// The file name of the module that starts at qwBase; empty when there is none
// or the process cannot be asked.
std::string ModuleFileNameAt(std::uint32_t dwProcessId, std::uint64_t qwBase);
