#pragma once
// Reading the small text files of /proc, whose size is unknown until read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The whole file, or its first cbMax bytes cut back to the last full line.
// False when the file cannot be opened or read.
bool ReadProcFile(const std::string& strPath, std::size_t cbMax, std::string& strText);
// The target of a /proc symbolic link such as /proc/PID/exe; false when unreadable.
bool ReadProcLink(const std::string& strPath, std::string& strTarget);
// "/proc/PID/ENTRY".
std::string ProcPath(std::uint32_t dwProcessId, const char* pszEntry);
// Whether the CapEff line of a /proc/PID/status text holds the capability.
bool HasEffectiveCapability(std::string_view statusText, int nCapability);
