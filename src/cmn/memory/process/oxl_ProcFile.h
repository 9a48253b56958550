#pragma once
// Reading the small text files of /proc, whose size is unknown until read.

#include <cstddef>
#include <string>

// The whole file, or its first cbMax bytes cut back to the last full line.
// False when the file cannot be opened or read.
bool ReadProcFile(const std::string& strPath, std::size_t cbMax, std::string& strText);
// The target of a /proc symbolic link such as /proc/PID/exe; false when unreadable.
bool ReadProcLink(const std::string& strPath, std::string& strTarget);
// The part of a path after its last '/'.
std::string FileNameOfPath(const std::string& strPath);
