/*
 * Chooses the directory of the settings file and builds the file's path. Reading and writing both
 * go through ChooseConfigDir, so they name the same file as long as isWritable gives the same
 * answer; only the writing side creates a directory.
 */
#include "app/ConfigLocation.h"

#include "app/ProductName.h"

#include "cmn/oxl_PathText.h"
#include "cmn/platform/ConfigPlace.h"
#include "cmn/platform/PathSyntax.h"

#include <cstring>

namespace {
// Empty stays empty: a separator added to it would turn the current directory into the root.
std::string WithTrailingSeparator(std::string strDir) {
    if (!strDir.empty() && std::strchr(kPathSeparators, strDir.back()) == nullptr)
        strDir += kPreferredSeparator;
    return strDir;
}
} // namespace

std::string ProgramDirOf(const std::string& strModuleDir, const std::string& strExePath) {
    if (!strModuleDir.empty())
        return strModuleDir;
    return DirectoryPartOf(strExePath);
}

std::string RunningProgramDir(const std::string& strModuleDir) {
    return ProgramDirOf(strModuleDir, RunningProgramPath());
}

std::string UserConfigDir() {
    const std::string strRoot = UserSettingsRoot();
    if (strRoot.empty())
        return {};
    return WithTrailingSeparator(strRoot) + product::kName + kPreferredSeparator;
}

std::string ChooseConfigDir(const std::string& strModuleDir, const DirectoryCheck& isWritable) {
    const std::string strProgramDir = WithTrailingSeparator(strModuleDir);
    if (isWritable(strProgramDir))
        return strProgramDir;
    const std::string strUserDir = UserConfigDir();
    // Without a user directory the program's directory is returned although it is not writable, so
    // settings there can still be read.
    return strUserDir.empty() ? strProgramDir : strUserDir;
}

std::string ConfigFilePath(const std::string& strModuleDir, const DirectoryCheck& isWritable) {
    return ChooseConfigDir(strModuleDir, isWritable) + kConfigFileName;
}

std::string PrepareConfigFilePath(const std::string& strModuleDir,
                                  const DirectoryCheck& isWritable) {
    const std::string strDir = ChooseConfigDir(strModuleDir, isWritable);
    // Only the user's directory is created; the program's directory is used as it stands.
    if (strDir == UserConfigDir())
        MakeDirectories(strDir);
    return strDir + kConfigFileName;
}
