/*
 * Gets a program's directory by handing its path to DirectoryPartOf.
 */
#include "app/ModuleDir.h"

#include "cmn/oxl_PathText.h"

std::string ModuleDirOf(std::string_view strProgramPath) {
    return DirectoryPartOf(strProgramPath);
}
