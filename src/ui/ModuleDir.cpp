/*
 * Cuts a program path after its last slash; "/opt/x/app" gives "/opt/x/".
 */
#include "ui/ModuleDir.h"

std::string ModuleDirOf(std::string_view strProgramPath) {
    const std::size_t nSlash = strProgramPath.rfind('/');
    if (nSlash == std::string_view::npos)
        return {};
    return std::string(strProgramPath.substr(0, nSlash + 1));
}
