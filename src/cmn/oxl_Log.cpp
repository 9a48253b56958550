/*
 * Formats error and trace messages in fixed stack buffers and passes each finished line to the
 * installed sink, or to the debug output when there is none. LogError adds the source position in
 * a second formatting step, while LogTrace passes its message on unchanged.
 */
#include "cmn/oxl_Log.h"

#include "cmn/platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace {
// Messages are cut at this many characters, as the log always did.
constexpr std::size_t kMessageBufferSize = 1024;
// Larger than the message buffer, so a full message still fits behind the prefix and a source path
// of ordinary length.
constexpr std::size_t kLineBufferSize = 2048;

std::mutex g_sinkMutex;
LogSink g_sink;

void WriteLine(const char* pszLine) {
    // Held while the sink runs, so lines reach it one at a time. A sink must not log or call
    // SetLogSink itself, since this mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(pszLine);
        return;
    }
    WriteDebugOutput(pszLine);
}

void FormatMessage(char (&szMessage)[kMessageBufferSize], const char* pszFormat, va_list args) {
    // A null format leaves these zeros in place and gives an empty message.
    std::memset(szMessage, 0, sizeof szMessage);
    if (pszFormat != nullptr)
        std::vsnprintf(szMessage, sizeof szMessage, pszFormat, args);
}
} // namespace

std::int32_t LogError(const char* pszSourceFile, std::int32_t nLine, const char* pszFormat, ...) {
    char szMessage[kMessageBufferSize];
    va_list args;
    va_start(args, pszFormat);
    FormatMessage(szMessage, pszFormat, args);
    va_end(args);

    // snprintf cuts a line that would not fit: a long source path cannot overrun it.
    char szLine[kLineBufferSize] = {};
    std::snprintf(szLine, sizeof szLine, "*** Error ***  %s(%d): %s",
                  pszSourceFile != nullptr ? pszSourceFile : "", nLine, szMessage);
    WriteLine(szLine);
    return 0;
}

std::int32_t LogTrace(const char* pszFormat, ...) {
    char szMessage[kMessageBufferSize];
    va_list args;
    va_start(args, pszFormat);
    FormatMessage(szMessage, pszFormat, args);
    va_end(args);
    WriteLine(szMessage);
    return 0;
}

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}
