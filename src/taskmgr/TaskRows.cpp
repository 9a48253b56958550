/*
 * Turns process and module entries into the cell texts of a row. The order of the strings must
 * match the column constants and specs, since CTaskManager reads cells back by those numbers.
 */
#include "taskmgr/TaskRows.h"

#include "views/Formatting.h"

namespace {
// Said in the row, after the path, of a file removed or replaced while mapped.
const char* const kFileGoneText = " (文件已删除)";

std::string PathText(const ModuleEntry& module) {
    return module.m_bFileDeleted ? module.m_strExePath + kFileGoneText : module.m_strExePath;
}
} // namespace

std::vector<std::string> ProcessRowTexts(const ProcessEntry& process,
                                         const ModuleEntry* pMainModule) {
    // Without a module the zeros keep the row at five cells, so the path column stays at index 4.
    const std::uint64_t qwBase = pMainModule != nullptr ? pMainModule->m_qwBaseAddress : 0;
    const std::uint64_t qwSize = pMainModule != nullptr ? pMainModule->m_qwSize : 0;
    return {process.m_strExeFile, std::to_string(process.m_dwProcessId), FormatAddress(qwBase),
            FormatAddress(qwSize), pMainModule != nullptr ? PathText(*pMainModule) : ""};
}

std::vector<std::string> ModuleRowTexts(const ModuleEntry& module) {
    return {module.m_strModule, FormatAddress(module.m_qwBaseAddress),
            FormatAddress(module.m_qwSize), PathText(module)};
}
