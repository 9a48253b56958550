#pragma once
// The program's own directory from the path it was started by.

#include <string>
#include <string_view>

// Everything up to and including the last '/', so the directory ends with one;
// empty for a bare program name, which means the current directory.
std::string ModuleDirOf(std::string_view strProgramPath);
