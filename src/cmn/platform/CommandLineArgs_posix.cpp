/*
 * Copies main's arguments in order, stopping at argc or the first null pointer.
 */
#include "cmn/platform/CommandLineArgs.h"

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> vecArgs;
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
        vecArgs.emplace_back(argv[i]);
    return vecArgs;
}
