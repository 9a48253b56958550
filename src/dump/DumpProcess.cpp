/*
 * Reads the process arguments of the command line and runs the two commands that list processes or
 * modules. RunProcessList has a CTaskManager fill one of its lists, then takes the result code,
 * columns and rows from that same object and prints them as one JSON value or as plain lines.
 * ParseMemoryArg works apart from this: it only describes a module to copy and leaves its target
 * untouched unless the whole argument is accepted.
 */
#include "DumpProcess.h"

#include "DumpJson.h"
#include "DumpList.h"
#include "DumpText.h"

#include "cmn/memory/process/oxl_Process.h"
#include "cmn/oxl_WholeNumber.h"
#include "taskmgr/TaskManager.h"

#include <limits>

namespace {
// These are the statuses 0 and 2 that DumpHelpText describes, so a change has to be made in both
// places.
constexpr int kExitListed = 0;
constexpr int kExitNotListed = 2;

// The prefix is cut off before the number is read, so "0x1000" and "1000" both give 4096.
bool ParseHexArg(std::string_view strText, std::uint64_t& qwValue) {
    if (strText.starts_with("0x") || strText.starts_with("0X"))
        strText.remove_prefix(2);
    return ParseWholeNumber(strText, 16, qwValue);
}

nlohmann::ordered_json RowsToJson(const CSortListCtrl& list) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const RowRecord& row : list.Rows()) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // The JSON value keeps its own copy of each cell.
        for (std::string_view text : row.Texts())
            cells.push_back(std::string(text));
        rows.push_back(std::move(cells));
    }
    return rows;
}

nlohmann::ordered_json ColumnsToJson(const CSortListCtrl& list) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        columns.push_back(list.ColumnTitle(nColumn));
    return columns;
}
} // namespace

bool ParseProcessIdArg(std::string_view strText, std::uint32_t& dwProcessId) {
    return ParseWholeNumber(strText, 10, dwProcessId);
}

bool ParseMemoryArg(std::string_view strText, CImageSource& source, std::string& strError) {
    // In "1234:400000:1000" the colons are at 4 and 11: the id is the first 4 characters, the base
    // the 6 from position 5, the size the rest from 12.
    const std::size_t nFirst = strText.find(':');
    const std::size_t nSecond =
        nFirst == std::string_view::npos ? nFirst : strText.find(':', nFirst + 1);
    std::uint32_t dwProcessId = 0;
    std::uint64_t qwBase = 0;
    std::uint64_t qwSize = 0;
    // The colon test must stay first, because the pieces below are cut by both positions. Without
    // a first colon nSecond is npos as well, so one test covers both.
    if (nSecond == std::string_view::npos ||
        !ParseProcessIdArg(strText.substr(0, nFirst), dwProcessId) ||
        !ParseHexArg(strText.substr(nFirst + 1, nSecond - nFirst - 1), qwBase) ||
        !ParseHexArg(strText.substr(nSecond + 1), qwSize)) {
        strError = "--memory wants PID:BASE:SIZE, the id in decimal, base and size in "
                   "hexadecimal, not '" +
                   std::string(strText) + "'";
        return false;
    }
    // The size is read into 64 bits so that 0x100000000 gets this message of its own, and the cast
    // below loses nothing.
    if (qwSize > std::numeric_limits<std::uint32_t>::max()) {
        strError = "--memory: SIZE is at most 0xFFFFFFFF";
        return false;
    }
    // An id, base or size of 0 passes; the help text gives -1 as the copy's result for it.
    source.eKind = ImageSourceKind::ProcessMemory;
    source.dwProcessId = dwProcessId;
    source.qwBase = qwBase;
    source.dwSize = static_cast<std::uint32_t>(qwSize);
    return true;
}

bool IsProcessListCommand(DumpCommand eCommand) {
    return eCommand == DumpCommand::Processes || eCommand == DumpCommand::Modules;
}

int RunProcessList(const CDumpOptions& options) {
    CTaskManager task;
    task.InitLists();
    const bool bModules = options.eCommand == DumpCommand::Modules;
    std::int32_t nResult = 0;
    if (bModules) {
        task.ShowModulesOf(options.dwProcessId);
        nResult = task.ModuleListResult();
    } else {
        task.FillProcessList();
        nResult = task.ProcessListResult();
    }
    const CSortListCtrl& list = bModules ? task.ModuleList() : task.ProcessList();
    // Printing does not depend on nResult: a failed listing still writes its columns, and in JSON
    // its code, and only the exit status differs.
    COutBuffer out(FileSink(stdout));
    if (options.bJson) {
        nlohmann::ordered_json value;
        // Members come out in the order they are set, so "pid" leads, and only for a module list.
        if (bModules)
            value["pid"] = options.dwProcessId;
        value["result"] = nResult;
        value["columns"] = ColumnsToJson(list);
        value["rows"] = RowsToJson(list);
        out.Append(JsonText(value));
        out.Put('\n');
    } else {
        // WriteListText reads nothing but pList, so the other fields can keep their defaults.
        CDumpedList dumped;
        dumped.pList = &list;
        WriteListText(out, dumped);
    }
    // A process without mapped files lists nothing, and that is its answer.
    return nResult == kProcessListFailed ? kExitNotListed : kExitListed;
}
