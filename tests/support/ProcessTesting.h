#pragma once
// Small helpers for the tests of processes and their modules.

#include <cstdint>
#include <string>

// The path with every link resolved, as /proc names a process's files; the
// path itself when it cannot be resolved.
std::string RealPath(const std::string& strPath);

// A pid that existed a moment ago and has been reaped.
std::uint32_t ExitedProcessId();

// An address or size as the process and module rows write it.
std::string Hex(std::uint64_t qwValue);
