#pragma once
// What lumvex-dump was asked to do, read from its command line.

#include "app/ImageSource.h"

#include <cstdint>
#include <string>
#include <vector>

enum class DumpCommand {
    Tree,      // the tree alone (no list option)
    View,      // --view KIND[:INDEX]
    Detail,    // --detail KIND:INDEX[:SELECTOR]
    All,       // --all
    Help,      // --help
    Processes, // --processes
    Modules,   // --modules PID
    Summary,   // --summary PATH...
};

struct CDumpOptions {
    DumpCommand eCommand = DumpCommand::Tree;
    CImageSource source;
    bool bJson = false;
    int nKind = 0;
    int nIndex = 0;
    int nSelector = 0;
    std::uint32_t dwProcessId = 0;     // Modules
    bool bHashes = false;              // --hashes: --all computes the file's hashes
    std::vector<std::string> vecPaths; // Summary: files, directories, "-" for standard input
    int nJobs = 0;                     // Summary: files read at once; 0 for one per core
};

// True when the arguments make sense; otherwise false with a one-line reason.
bool ParseDumpOptions(int argc, const char* const* argv, CDumpOptions& options,
                      std::string& strError);

const char* DumpUsageText();
const char* DumpHelpText();
