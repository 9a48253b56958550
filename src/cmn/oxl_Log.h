#pragma once
// The diagnostics log: error and trace lines on standard error, which stands in
// for the debugger output. A sink gets each line as formatted; standard error
// gets a line end after every line that lacks one.

#include <cstdint>
#include <functional>
#include <string>

std::int32_t LogError(const char* pszSourceFile, std::int32_t nLine, const char* pszFormat, ...)
    __attribute__((format(printf, 3, 4)));
std::int32_t LogTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// Tests watch the log through this seam; null restores standard error.
using LogSink = std::function<void(const std::string&)>;
void SetLogSink(LogSink sink);
