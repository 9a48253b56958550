#pragma once
// The rows of the task manager's two lists: their column spec texts and
// the texts of one process or one module, with addresses kept 64 bits wide.

#include "cmn/memory/process/oxl_Process.h"

#include <string>
#include <vector>

inline constexpr const char* kProcessColumnSpec =
    "进程名, 120; 进程ID, 60; 镜像基址, 80; 镜像大小, 80; 主文件路径, 300;";
inline constexpr const char* kModuleColumnSpec =
    "模块名, 120; 镜像基址, 80; 镜像大小, 80; 模块路径, 300;";

// Columns of a process row.
inline constexpr int kProcessNameColumn = 0;
inline constexpr int kProcessIdColumn = 1;
inline constexpr int kProcessBaseColumn = 2;
inline constexpr int kProcessSizeColumn = 3;
inline constexpr int kProcessPathColumn = 4;

// Columns of a module row.
inline constexpr int kModuleNameColumn = 0;
inline constexpr int kModuleBaseColumn = 1;
inline constexpr int kModuleSizeColumn = 2;
inline constexpr int kModulePathColumn = 3;

// Name, id ("%u"), then base, size and path of the process's own module;
// without one (pMainModule null) 0x00000000 twice and an empty path.
std::vector<std::string> ProcessRowTexts(const ProcessEntry& process,
                                         const ModuleEntry* pMainModule);
// Name, base, size and path. A path whose file is gone says so after it.
std::vector<std::string> ModuleRowTexts(const ModuleEntry& module);
