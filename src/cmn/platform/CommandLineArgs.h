#pragma once
// The program's arguments as UTF-8 texts. On Windows they come from
// GetCommandLineW and CommandLineToArgvW, not from main's argv, which holds
// them in the system code page: a path in Chinese must survive an English
// Windows. On POSIX they are main's argv as they are.

#include <string>
#include <vector>

// argv is main's; Windows uses it only when the system cannot split its own
// command line.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);
