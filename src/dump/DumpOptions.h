#pragma once
// What lumvex-dump was asked to do, read from its command line.

#include "app/ImageSource.h"

#include <cstdint>
#include <string>

enum class DumpCommand {
    Tree,      // the tree alone (no list option)
    View,      // --view KIND[:INDEX]
    Detail,    // --detail KIND:INDEX[:SELECTOR]
    All,       // --all
    Help,      // --help
    Processes, // --processes
    Modules,   // --modules PID
};

struct CDumpOptions {
    DumpCommand eCommand = DumpCommand::Tree;
    CImageSource source;
    bool bJson = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0;
    std::uint32_t dwProcessId = 0; // Modules
};

// True when the arguments make sense; otherwise false with a one-line reason.
bool ParseDumpOptions(int argc, const char* const* argv, CDumpOptions& options,
                      std::string& strError);

const char* DumpUsageText();
// The whole help text of --help.
std::string DumpHelpText();
