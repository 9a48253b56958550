#pragma once
// What the window says about a module copied out of a process: the request
// text, and what follows it on failure or success.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kMemoryFailureText = "!!!!分析内存失败!!!!";
inline constexpr const char* kMemorySuccessText = "!!!!分析内存成功!!!!";

// "进程ID: %d, 地址: 0x%08X, 大小:0x%08X, 模块名: %s". A base beyond 32 bits is
// written with all its digits, since eight would name another address.
std::string MemoryRequestText(std::uint32_t dwProcessId, std::uint64_t qwImageBase,
                              std::uint32_t dwImageSize, std::string_view strModuleName);
