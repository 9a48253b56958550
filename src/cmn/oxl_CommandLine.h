#pragma once
// The process's own command-line arguments, kept by main, as UTF-8 texts.

#include <cstdint>
#include <string>
#include <vector>

// main hands its arguments over once; argument 0 is the program's path as typed.
void SetCmdArgs(int argc, const char* const* argv);
// The same with texts already taken (cmn/platform/CommandLineArgs.h).
void SetCmdArgs(std::vector<std::string> vecArgs);
std::int32_t GetCmdArgCount();
// 0 when copied; -1 negative index, null buffer or size <= 0; -2 no arguments
// kept; -3 no argument with that index.
std::int32_t GetCmdArg(std::int32_t nIndex, char* pszBuffer, std::int32_t cbBuffer);
