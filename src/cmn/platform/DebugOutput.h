#pragma once
// The system's channel for diagnostics: OutputDebugStringA on Windows, where a
// debugger or a debug-output viewer shows it; standard error on POSIX, which
// has no such channel.

// One log line. Standard error gets a line end after a line that lacks one;
// the debugger output takes each call as a line of its own.
void WriteDebugOutput(const char* pszLine);

// true where WriteDebugOutput already writes to standard error, so a tool that
// also shows the log on its terminal would print every line twice.
#ifdef _WIN32
inline constexpr bool kDebugOutputIsStandardError = false;
#else
inline constexpr bool kDebugOutputIsStandardError = true;
#endif
