/*
 * Keeps one copy of the program's arguments for the whole process and hands them out by index. One
 * of the SetCmdArgs forms has to run before the getters, which otherwise log an error and return a
 * negative code.
 */
#include "cmn/oxl_CommandLine.h"

#include "cmn/oxl_Log.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Tells "never set" from "set but empty": the count is -1 in the first case and 0 in the second.
bool g_bArgsKept = false;
std::vector<std::string> g_args;

const char* const kSourceFile = "cmn/oxl_CommandLine";
} // namespace

void SetCmdArgs(int argc, const char* const* argv) {
    g_args.clear();
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
        g_args.emplace_back(argv[i]);
    g_bArgsKept = true;
}

void SetCmdArgs(std::vector<std::string> vecArgs) {
    g_args = std::move(vecArgs);
    g_bArgsKept = true;
}

std::int32_t GetCmdArgCount() {
    if (!g_bArgsKept) {
        LogError(kSourceFile, __LINE__, "CommandLineToArgvW failed\n");
        return -1;
    }
    return static_cast<std::int32_t>(g_args.size());
}

std::int32_t GetCmdArg(std::int32_t nIndex, char* pszBuffer, std::int32_t cbBuffer) {
    // Checked first, so a bad call gets -1 even when no arguments are kept.
    if (nIndex < 0 || pszBuffer == nullptr || cbBuffer <= 0)
        return -1;
    if (!g_bArgsKept) {
        LogError(kSourceFile, __LINE__, "CommandLineToArgvW failed\n");
        return -2;
    }
    if (static_cast<std::size_t>(nIndex) >= g_args.size())
        return -3;
    // An argument longer than the buffer is cut, and always left terminated.
    const std::string& strArg = g_args[static_cast<std::size_t>(nIndex)];
    // One byte is reserved for the terminator: "--help" with cbBuffer 5 copies "--he" and puts the
    // zero at index 4.
    std::size_t cbCopy = strArg.size() < static_cast<std::size_t>(cbBuffer - 1)
                             ? strArg.size()
                             : static_cast<std::size_t>(cbBuffer - 1);
    std::memcpy(pszBuffer, strArg.data(), cbCopy);
    pszBuffer[cbCopy] = '\0';
    return 0;
}
