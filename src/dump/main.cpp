// lumvex-dump: prints the structure tree and the lists the viewer shows for an
// image, as text or JSON, without a window.

#include "DumpAll.h"
#include "DumpJson.h"
#include "DumpList.h"
#include "DumpOptions.h"
#include "DumpProcess.h"
#include "DumpSummary.h"
#include "DumpText.h"

#include "app/LoadFlow.h"
#include "cmn/oxl_Log.h"
#include "cmn/platform/CommandLineArgs.h"
#include "cmn/platform/ConsoleOutput.h"
#include "cmn/platform/DebugOutput.h"
#include "cmn/platform/ProcessSnapshot.h"
#include "views/PeListCtrl.h"
#include "views/PeTreeContent.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {
// RunDump gives 0 or 2, and a rejected command line gives 1. WithWriteCheck replaces the code it
// is handed with 3 when the output failed.
constexpr int kExitLoaded = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNotLoaded = 2;
constexpr int kExitWriteFailed = 3;

// A full disk or a closed pipe must not pass for a complete dump.
int WithWriteCheck(int nExit) {
    // std::cout and stdout buffer separately once their sync is off, so both are flushed before
    // they are checked. ferror also catches an fwrite that failed earlier, whose result FileSink
    // does not look at.
    std::cout.flush();
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::cout.good())
        return nExit;
    std::fputs("lumvex-dump: the output could not be written\n", stderr);
    return kExitWriteFailed;
}

void WriteOneList(COutBuffer& out, CPeListCtrl& list, const CDumpOptions& options) {
    // The kind is the number asked for: one without an entry is reported by the
    // list, as the window's dispatch reports it.
    CListRequest request{options.eCommand == DumpCommand::Detail,
                         static_cast<NodeKind>(options.nKind), options.nIndex, options.nSelector};
    CDumpedList dumped = DumpList(list, request);
    if (options.bJson) {
        WriteListJson(out, dumped);
        out.Put('\n');
    } else {
        WriteListText(out, dumped);
    }
}

int RunDump(const CDumpOptions& options) {
    CPeDocument document;
    CPeListCtrl list(document);
    COutBuffer out(FileSink(stdout));
    CImageSource source = options.source;
    if (source.eKind == ImageSourceKind::ProcessMemory)
        source.strModuleName = ModuleFileNameAt(source.dwProcessId, source.qwBase);
    const CLoadReport report = LoadImageSource(source, document.Image(), "");
    if (!report.IsLoaded()) {
        std::fprintf(stderr, "%s\n", report.m_strStatus.c_str());
        if (options.eCommand == DumpCommand::All && options.bJson)
            WriteAllJson(out, document, CPeTreeContent(), report.m_strSource, report.m_nResult);
        return kExitNotLoaded;
    }

    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    // --all lists every view at once; the file's hashes read all of it.
    document.SetFileHashesComputed(options.eCommand != DumpCommand::All || options.bHashes);
    switch (options.eCommand) {
    case DumpCommand::Tree:
        if (options.bJson) {
            WriteTreeJson(out, tree);
            out.Put('\n');
        } else {
            WriteTreeText(out, tree);
        }
        break;
    case DumpCommand::View:
    case DumpCommand::Detail:
        WriteOneList(out, list, options);
        break;
    case DumpCommand::All:
        if (options.bJson)
            WriteAllJson(out, document, tree, report.m_strSource, report.m_nResult);
        else
            WriteAllText(out, document, tree);
        break;
    case DumpCommand::Help:
    case DumpCommand::Processes:
    case DumpCommand::Modules:
    case DumpCommand::Summary:
        break;
    }
    return kExitLoaded;
}
} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    PrepareStandardOutput();
    // Log lines come without a line end; on a terminal each wants its own line.
    SetLogSink([](const std::string& strLine) {
        if (!kDebugOutputIsStandardError)
            WriteDebugOutput(strLine.c_str());
        std::fputs(strLine.c_str(), stderr);
        std::fputc('\n', stderr);
    });

    // UTF-8 texts, whatever code page the system would give main.
    const std::vector<std::string> vecArgs = ProgramArguments(argc, argv);
    std::vector<const char*> vecArgv;
    for (const std::string& strArg : vecArgs)
        vecArgv.push_back(strArg.c_str());
    vecArgv.push_back(nullptr);
    CDumpOptions options;
    std::string strError;
    if (!ParseDumpOptions(static_cast<int>(vecArgs.size()), vecArgv.data(), options, strError)) {
        std::fprintf(stderr, "lumvex-dump: %s\n%s", strError.c_str(), DumpUsageText());
        return kExitUsage;
    }
    if (options.eCommand == DumpCommand::Help) {
        std::cout << DumpHelpText();
        return WithWriteCheck(kExitLoaded);
    }
    if (options.eCommand == DumpCommand::Summary) {
        // A line per file says what there is to say; the walks' notes on
        // thousands of files would bury the progress line.
        SetLogSink([](const std::string&) {});
        {
            COutBuffer out(FileSink(stdout));
            WriteSummary(options, out, stdin, IsStandardErrorTerminal() ? stderr : nullptr);
        }
        return WithWriteCheck(kExitLoaded);
    }
    return WithWriteCheck(IsProcessListCommand(options.eCommand) ? RunProcessList(options)
                                                                 : RunDump(options));
}
