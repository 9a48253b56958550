/*
 * Turns the command line into a CDumpOptions, or into false with an error text. ParseDumpOptions
 * looks up each option in kOptionRules, settles whether it has a value and calls the row's Apply
 * function, which changes the options or refuses. Arguments that are not options collect in
 * vecPaths, and only after the last argument is it decided what they mean: --summary keeps them as
 * a list, while otherwise TakeSource turns a single one into the image source. Checks that depend
 * on the final command therefore stand after the loop.
 */
#include "DumpOptions.h"

#include "DumpProcess.h"

#include "cmn/oxl_WholeNumber.h"

#include <optional>
#include <string_view>
#include <vector>

namespace {
// A whole argument as a decimal int; none for anything else.
bool ParseInt(std::string_view strText, int& nValue) {
    return ParseWholeNumber(strText, 10, nValue);
}

// "A:B:C" into at least nMin and at most vecOut.size() numbers; missing ones keep
// their values.
bool ParseNumberList(std::string_view strText, std::size_t nMin, std::vector<int*> vecOut) {
    // Counts the numbers stored so far, which also makes it the index of the next target. For
    // "6:2" with two targets, 6 goes to the first and 2 to the second, and the loop ends with a
    // count of 2.
    std::size_t nCount = 0;
    for (;;) {
        std::size_t nColon = strText.find(':');
        // The count is tested first, so a surplus number such as the third in "6:2:1" for --view
        // fails before vecOut is indexed past its end. Without a colon nColon is npos, and substr
        // then takes the whole rest. Numbers stored before a failure stay stored; the callers give
        // up the whole parse in that case.
        if (nCount == vecOut.size() || !ParseInt(strText.substr(0, nColon), *vecOut[nCount]))
            return false;
        ++nCount;
        if (nColon == std::string_view::npos)
            break;
        strText.remove_prefix(nColon + 1);
    }
    // Refuses a list that is too short: "7" for --detail gives a count of 1 where 2 are required.
    return nCount >= nMin;
}

// Claims the single command slot. Tree stands for "no command chosen yet", so any other value
// means that an earlier option took the slot, and giving the same command option twice is refused
// as well. The Apply functions with a value call this before they parse it, so a clash of commands
// is reported ahead of a malformed value.
bool SetCommand(CDumpOptions& options, DumpCommand eCommand, std::string& strError) {
    if (options.eCommand != DumpCommand::Tree) {
        strError = "only one of --view, --detail, --all, --summary, --processes and --modules may "
                   "be given";
        return false;
    }
    options.eCommand = eCommand;
    return true;
}

bool ApplyView(CDumpOptions& options, std::string_view strValue, std::string& strError) {
    if (!SetCommand(options, DumpCommand::View, strError))
        return false;
    // The default must be set before parsing, because ParseNumberList leaves the target of a
    // missing number alone: "12" gives kind 12 and index 0.
    options.nIndex = 0;
    if (!ParseNumberList(strValue, 1, {&options.nKind, &options.nIndex})) {
        strError = "--view wants KIND[:INDEX] in decimal, not '" + std::string(strValue) + "'";
        return false;
    }
    return true;
}

bool ApplyDetail(CDumpOptions& options, std::string_view strValue, std::string& strError) {
    if (!SetCommand(options, DumpCommand::Detail, strError))
        return false;
    // Only SELECTOR may be missing, so only it gets a default here; "7:0" gives kind 7, index 0
    // and selector 0.
    options.nSelector = 0;
    if (!ParseNumberList(strValue, 2, {&options.nKind, &options.nIndex, &options.nSelector})) {
        strError =
            "--detail wants KIND:INDEX[:SELECTOR] in decimal, not '" + std::string(strValue) + "'";
        return false;
    }
    return true;
}

bool ApplyAll(CDumpOptions& options, std::string_view, std::string& strError) {
    return SetCommand(options, DumpCommand::All, strError);
}

bool ApplySummary(CDumpOptions& options, std::string_view, std::string& strError) {
    return SetCommand(options, DumpCommand::Summary, strError);
}

bool ApplyHashes(CDumpOptions& options, std::string_view, std::string&) {
    // Sets a flag and leaves the command slot alone, so the option can stand before or after the
    // command option.
    options.bHashes = true;
    return true;
}

// More jobs than this would only wait for the disk.
constexpr int kMaxJobs = 256;

bool ApplyJobs(CDumpOptions& options, std::string_view strValue, std::string& strError) {
    // Both ends are included: 1 and 256 pass, 0 and 257 are refused. The error text takes its
    // limit from kMaxJobs, but the help text spells out 256 and has to be changed along with the
    // constant.
    if (!ParseInt(strValue, options.nJobs) || options.nJobs < 1 || options.nJobs > kMaxJobs) {
        strError = "--jobs wants a number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                   std::string(strValue) + "'";
        return false;
    }
    return true;
}

bool ApplyJson(CDumpOptions& options, std::string_view, std::string&) {
    options.bJson = true;
    return true;
}

bool ApplyHelp(CDumpOptions& options, std::string_view, std::string&) {
    // Assigned directly instead of through SetCommand, so help replaces a command given earlier on
    // the line rather than clashing with it.
    options.eCommand = DumpCommand::Help;
    return true;
}

bool ApplyProcesses(CDumpOptions& options, std::string_view, std::string& strError) {
    return SetCommand(options, DumpCommand::Processes, strError);
}

bool ApplyModules(CDumpOptions& options, std::string_view strValue, std::string& strError) {
    if (!SetCommand(options, DumpCommand::Modules, strError))
        return false;
    // Zero is refused here even when it parses as a number, so a successful --modules leaves a
    // nonzero dwProcessId.
    if (!ParseProcessIdArg(strValue, options.dwProcessId) || options.dwProcessId == 0) {
        strError =
            "--modules wants a process id above 0 in decimal, not '" + std::string(strValue) + "'";
        return false;
    }
    return true;
}

bool ApplyMemory(CDumpOptions& options, std::string_view strValue, std::string& strError) {
    // Catches a second --memory only. A FILE argument is still waiting in vecPaths at this point
    // and does not show in source, so the mix of a file and --memory is left to TakeSource,
    // whichever of the two came first.
    if (options.source.eKind != ImageSourceKind::None) {
        strError = "only one image may be named";
        return false;
    }
    return ParseMemoryArg(strValue, options.source, strError);
}

// Paths are gathered first: --summary takes many, the other commands one.
bool ApplyFile(CDumpOptions& options, std::string_view strValue, std::string&) {
    options.vecPaths.emplace_back(strValue);
    return true;
}

// Makes the one gathered path the image source. It must run after all arguments are read, and not
// for --summary, whose several paths it would refuse.
bool TakeSource(CDumpOptions& options, std::string& strError) {
    // No path is no error here: source then stays as --memory set it, or None, which the caller
    // judges by the command.
    if (options.vecPaths.empty())
        return true;
    if (options.vecPaths.size() > 1 || options.source.eKind != ImageSourceKind::None) {
        strError = "only one image may be named";
        return false;
    }
    options.source.eKind = ImageSourceKind::File;
    options.source.strPath = options.vecPaths.front();
    // The path now lives in source alone; vecPaths keeps entries only for --summary.
    options.vecPaths.clear();
    return true;
}

// One row of the option table. bTakesValue tells the parser whether to use up a value, inline or
// from the next argument; pfnApply gets an empty text when it is false. All Apply functions share
// this signature so that the table can point to them, which is why some leave parameters unnamed.
struct COptionRule {
    std::string_view strName;
    bool bTakesValue;
    bool (*pfnApply)(CDumpOptions&, std::string_view, std::string&);
};

// Every option; a new one is a row here and its Apply function.
constexpr COptionRule kOptionRules[] = {
    {"--view", true, ApplyView},
    {"--detail", true, ApplyDetail},
    {"--all", false, ApplyAll},
    {"--json", false, ApplyJson},
    {"--help", false, ApplyHelp},
    {"-h", false, ApplyHelp},
    {"--processes", false, ApplyProcesses},
    {"--modules", true, ApplyModules},
    {"--memory", true, ApplyMemory},
    {"--summary", false, ApplySummary},
    {"--hashes", false, ApplyHashes},
    {"--jobs", true, ApplyJobs},
};

// Commands that list something other than an image's content take no source.
bool CommandNeedsImage(DumpCommand eCommand) {
    // Summary never gets this far, since ParseDumpOptions has returned for it before. A new
    // command that works without an image has to be added here, or it fails with "no file or
    // --memory named".
    return eCommand != DumpCommand::Help && eCommand != DumpCommand::Processes &&
           eCommand != DumpCommand::Modules;
}

// Names must match exactly, case included and without abbreviations: "--vie" finds nothing. The
// result points into the constant table, so it stays valid and is not to be freed.
const COptionRule* FindRule(std::string_view strName) {
    for (const COptionRule& rule : kOptionRules)
        if (rule.strName == strName)
            return &rule;
    return nullptr;
}
} // namespace

bool ParseDumpOptions(int argc, const char* const* argv, CDumpOptions& options,
                      std::string& strError) {
    // Starts from defaults, so nothing from an earlier parse into the same object survives.
    // SetCommand depends on this, as a leftover command would look like a second one.
    options = CDumpOptions();
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view strArg = argv[i] != nullptr ? argv[i] : "";
        // An argument shorter than two characters is a path, which lets "-" through as the name
        // for standard input. After "--" everything is a path, including names such as "--all" and
        // a second "--".
        if (bOptionsEnded || strArg.size() < 2 || strArg[0] != '-') {
            if (!ApplyFile(options, strArg, strError))
                return false;
            continue;
        }
        if (strArg == "--") {
            bOptionsEnded = true;
            continue;
        }
        // --name=value is the same as --name value.
        std::string_view strName = strArg;
        // Optional, so that "--view=" counts as a value that is present but empty and does not
        // pull in the next argument. Only the first equals sign splits, so a value may contain
        // more of them.
        std::optional<std::string_view> strInlineValue;
        if (std::size_t nEqual = strArg.find('='); nEqual != std::string_view::npos) {
            strName = strArg.substr(0, nEqual);
            strInlineValue = strArg.substr(nEqual + 1);
        }
        const COptionRule* pRule = FindRule(strName);
        if (pRule == nullptr) {
            strError = "unknown option '" + std::string(strArg) + "'";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--view --json" the
        // text "--json" goes to ApplyView, which refuses it as a number list. Advancing i keeps a
        // value from being read again as an option or a path.
        std::string_view strValue;
        if (pRule->bTakesValue) {
            if (strInlineValue)
                strValue = *strInlineValue;
            else if (i + 1 < argc && argv[i + 1] != nullptr)
                strValue = argv[++i];
            else {
                strError = std::string(strName) + " needs a value";
                return false;
            }
        } else if (strInlineValue) {
            // A switch refuses even an empty inline value: both "--json=1" and "--json=" end here.
            strError = std::string(strName) + " takes no value";
            return false;
        }
        if (!pRule->pfnApply(options, strValue, strError))
            return false;
    }
    // Must come before TakeSource, which accepts one path at most. On success the paths stay in
    // vecPaths in the order given and source stays None.
    if (options.eCommand == DumpCommand::Summary) {
        if (options.source.eKind != ImageSourceKind::None) {
            strError = "--summary reads files, not --memory";
            return false;
        }
        if (options.vecPaths.empty()) {
            strError = "--summary needs a path, a directory or - for standard input";
            return false;
        }
        return true;
    }
    if (!TakeSource(options, strError))
        return false;
    // Has to follow TakeSource: only then does a FILE argument show in source, so that this one
    // test covers files and --memory alike.
    if (IsProcessListCommand(options.eCommand) && options.source.eKind != ImageSourceKind::None) {
        strError = "--processes and --modules take no image";
        return false;
    }
    if (!CommandNeedsImage(options.eCommand))
        return true;
    if (options.source.eKind == ImageSourceKind::None) {
        strError = "no file or --memory named";
        return false;
    }
    return true;
}

// The short synopsis. DumpHelpText opens with the same forms written out again, so a change to the
// command syntax has to be made in both.
const char* DumpUsageText() {
    return "usage: lumvex-dump FILE [--view KIND[:INDEX] | --detail KIND:INDEX[:SELECTOR] | "
           "--all] [--json]\n"
           "       lumvex-dump --memory PID:BASE:SIZE [--view ... | --detail ... | --all] "
           "[--json]\n"
           "       lumvex-dump --summary [--json] [--jobs N] PATH...\n"
           "       lumvex-dump --processes | --modules PID [--json]\n"
           "       lumvex-dump --help\n";
}

// The full help, kept by hand beside the code it describes: options, defaults and limits stated
// here do not follow from kOptionRules. The text is a raw string, so \t and \n in it are printed
// as a backslash and a letter, line breaks and indentation appear as typed, and a closing
// parenthesis directly followed by a double quote would end it early.
const char* DumpHelpText() {
    return R"(usage: lumvex-dump FILE [--view KIND[:INDEX] | --detail KIND:INDEX[:SELECTOR] | --all] [--json]
       lumvex-dump --memory PID:BASE:SIZE [--view ... | --detail ... | --all] [--json]
       lumvex-dump --summary [--json] [--jobs N] PATH...
       lumvex-dump --processes | --modules PID [--json]
       lumvex-dump --help

Prints what the viewer shows for a PE file, PE32 (32-bit) or PE32+ (64-bit),
without a window.

  FILE                 the image to load (after "--", even a name that starts with "-")
  --memory PID:BASE:SIZE
                       instead of a file, the module copied out of process PID
                       (decimal) at BASE with SIZE bytes (both hexadecimal, "0x"
                       optional; SIZE at most 0xFFFFFFFF), as the task manager's
                       "分析 内存镜像" copies it; every list option works on it
  --processes          the task manager's process list: name, id, base, size
                       and path of each process's own module
  --modules PID        the task manager's module list of process PID
  (no list option)     the structure tree, one node a line, indented two blanks
                       per level: its text, then its kind and index
  --view KIND[:INDEX]  the field list of a tree node: the rows that a click on a
                       node of that kind and index shows (INDEX defaults to 0)
  --detail KIND:INDEX[:SELECTOR]
                       a detail list: the context menu's list of a node
                       (SELECTOR defaults to 0)
  --all                the tree, then the field list of every node of kind 1 to 21
                       in tree order, then every detail list in tree order: for
                       each imported DLL selectors 1 and 2, the export directory,
                       each relocation block, the TLS callbacks, selectors 1
                       and 2 of the load configuration and of each
                       delay-loaded DLL, each resource's content, the .NET
                       metadata root
  --hashes             with --all, the file information's MD5, SHA-1 and
                       SHA-256 too (they read every byte of the file, so plain
                       --all says they were not computed; --view 21 computes them)
  --summary PATH...    one line per file, in the order given: each PATH is a
                       file, a directory (walked recursively, each directory's
                       entries in bytewise name order) or "-" (paths from
                       standard input, one a line); a TSV table with a header,
                       or JSON Lines with --json (see below)
  --jobs N             with --summary, N files at once (1 to 256; default: one
                       per core)
  --json               JSON instead of text (see below)
  --help, -h           this text

Node kinds:
  0 grouping node (no list)   1 DOS header       2 NT headers
  3 file header               4 optional header  5 data directories
  6 section header            7 imported DLL     8 export directory
  9 base relocation block     10 delay-loaded DLL 11 bound imports
  12 TLS directory            13 debug entry     14 load configuration
  15 Rich header              16 resource directory 17 resource (language)
  18 certificate record       19 .NET header     20 exception table (PE32+ only)
  21 file information
  The index of kinds 6, 7, 9, 10, 13 and 18 is the 0-based index of the
  section, DLL, block, delay-load descriptor, debug entry or certificate
  record; that of kinds 16 and 17 the node's place in the resource walk.
  Kinds 1 to 5, 8, 11, 12, 14, 15 and 19 take their node's position among its
  siblings (the Rich header follows the section headers: 3); their list is the
  same for any INDEX. The tree shows each node's index, --all keys by it.
Detail selectors (kinds 7 and 10): 1 the FirstThunk array (a delay-loaded DLL's
  import address table), 2 the OriginalFirstThunk array (its import name
  table); kind 14: 1 the safe exception handlers, 2 the Guard CF functions;
  kinds 8, 9, 12, 17 (the resource's content) and 19 (the metadata root) take 0.
A kind outside 1 to 21 is allowed: the list then has no columns and no rows,
its result is 0, and the error lines go to standard error.

Text output: a list is a line of column titles, then one line per row, cells
  separated by a tab; a tab, line feed, carriage return or backslash inside a
  text is written as \t, \n, \r or \\. With --all each list follows a blank line
  and a caption "## view KIND:INDEX result N" or
  "## detail KIND:INDEX:SELECTOR result N".

JSON output (UTF-8; bytes of the file that are no valid UTF-8 become U+FFFD):
  tree      [NODE...], NODE = {"text", "kind", "index", "children": [NODE...]}
  --view, --detail
            LIST = {"kind", "index", "selector", "result", "columns": [...],
                    "rows": [[...]...]}; "result" is the number of rows the
            list reported, "selector" is 0 for a view
  --all     {"file", "load", "tree": [NODE...], "views": [LIST...],
             "details": [LIST...]}; for --memory "file" is the request text
             "进程ID: PID, 地址: BASE, 大小:SIZE, 模块名: NAME", NAME being
             the file mapped at BASE (empty when there is none)
  --processes
            {"result", "columns": [...], "rows": [[...]...]}
  --modules {"pid", "result", "columns": [...], "rows": [[...]...]}
            "result" is the enumeration's code: 0, -1 (could not be read) or
            -500 (nothing to list)

Summary columns (TSV header and JSON keys): path, load ("ok" or why not),
  size, sha256, md5, machine, format (PE32 or PE32+), timestamp (ISO 8601,
  UTC), subsystem, type (dll or program), sections, dlls, functions,
  exports, imphash, signature (none, digest matches, digest differs,
  signature invalid: the first PKCS#7 record's; "not verified" from a build
  without a verifier), signer (its CN),
  max_entropy, overlay (bytes). A file that is no PE image or cannot be read
  gets its line with the reason; nothing stops the batch. On a terminal a
  progress line goes to standard error.

Exit status:
  0  the file loaded (for --memory: the module copied; for --processes and
     --modules: the list read)
  1  bad arguments (the usage goes to standard error)
  2  the file did not load: the viewer's failure text goes to standard error;
     with --json --all the object is still printed, with "load" set to the
     loader's result and empty arrays. For --memory the failure text is the
     window's "进程ID: ...!!!!分析内存失败!!!!" and "load" is the copy's result
     (-1 PID, BASE or SIZE 0; -2 no such process or no right to read it;
     -3 a page of the range cannot be read; -4 no PE image there).
     For --processes and --modules: the list could not be read (result -1);
     the column titles are still printed
  3  the output could not be written whole (a full disk, a closed pipe)
)";
}
