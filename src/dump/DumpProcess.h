#pragma once
// lumvex-dump's process commands: the task manager's two lists (--processes,
// --modules PID) and a module copied out of a process as an image source
// (--memory PID:BASE:SIZE).

#include "DumpOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

// A whole argument as a decimal process id.
bool ParseProcessIdArg(std::string_view strText, std::uint32_t& dwProcessId);
// "PID:BASE:SIZE", the id in decimal, base and size in hexadecimal with or
// without "0x"; the size must fit the copy's 32 bits.
bool ParseMemoryArg(std::string_view strText, CImageSource& source, std::string& strError);

bool IsProcessListCommand(DumpCommand eCommand);
// Prints the list; the exit status, 2 when the system could not list it.
int RunProcessList(const CDumpOptions& options);
