#pragma once
// The diagnostics log: error and trace lines on the system's debug output
// (cmn/platform/DebugOutput.h: OutputDebugStringA on Windows, standard error
// on POSIX). Lines are written as given; no line end is added.

#include <cstdint>
#include <functional>
#include <string>

std::int32_t LogError(const char* pszSourceFile, std::int32_t nLine, const char* pszFormat, ...)
    __attribute__((format(printf, 3, 4)));
std::int32_t LogTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Tools and tests take the lines through this seam; null restores the debug output.
using LogSink = std::function<void(const std::string&)>;
void SetLogSink(LogSink sink);
