/*
 * Converts the system's own split of the command line to UTF-8, or copies argv unconverted when
 * that split fails.
 */
#include "cmn/platform/CommandLineArgs.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> vecArgs;
    int nArgs = 0;
    LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppszArgs == nullptr) {
        for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
            vecArgs.emplace_back(argv[i]);
        return vecArgs;
    }
    for (int i = 0; i < nArgs; ++i)
        vecArgs.push_back(Utf8FromWide(ppszArgs[i]));
    // The array and its strings are one block, so a single LocalFree after the copies releases
    // both.
    LocalFree(ppszArgs);
    return vecArgs;
}
