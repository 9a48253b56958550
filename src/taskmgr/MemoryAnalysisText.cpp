/*
 * Formats a memory request as one line of text, the numbers first and the module name last.
 */
#include "taskmgr/MemoryAnalysisText.h"

#include <cstdio>

std::string MemoryRequestText(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, std::string_view strModuleName) {
    // Labels and numbers need at most 82 of these bytes in UTF-8, terminator included; the name,
    // whose length has no bound here, is appended outside.
    char szNumbers[96];
    std::snprintf(szNumbers, sizeof szNumbers, "进程ID: %d, 地址: 0x%08llX, 大小:0x%08X, 模块名: ",
                  static_cast<int>(dwProcessId), static_cast<unsigned long long>(qwImageBase),
                  static_cast<unsigned>(dwImageSize));
    return szNumbers + std::string(strModuleName);
}
