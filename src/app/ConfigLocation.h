#pragma once
// Where Config.ini lives: the program's directory, or, where the program may not write
// (an installed bin/, Program Files), the user's configuration directory for Lumvex.

#include "cmn/platform/ConfigPlace.h"

#include <functional>
#include <string>

inline constexpr const char* kConfigFileName = "Config.ini";

// Directories are texts that end in a separator; an empty text is the current directory.
using DirectoryCheck = std::function<bool(const std::string& strDir)>;

// The program's directory: strModuleDir, taken from the path it was started by. A bare
// name leaves that empty, and here a bare name was found through PATH, not in the
// current directory: the running file's own path, strExePath, tells then.
std::string ProgramDirOf(const std::string& strModuleDir, const std::string& strExePath);
// ProgramDirOf with the path of the running file.
std::string RunningProgramDir(const std::string& strModuleDir);

// IsDirectoryWritable is the platform's (cmn/platform/ConfigPlace.h).

// "$XDG_CONFIG_HOME/Lumvex/", or "$HOME/.config/Lumvex/" when the former is unset or
// not absolute; "%APPDATA%\Lumvex\" on Windows; empty when no home is known either.
std::string UserConfigDir();

// The program's directory when isWritable accepts it, else the user's configuration
// directory (the program's directory again when there is none).
std::string ChooseConfigDir(const std::string& strModuleDir,
                            const DirectoryCheck& isWritable = IsDirectoryWritable);

// The settings file to read at start.
std::string ConfigFilePath(const std::string& strModuleDir,
                           const DirectoryCheck& isWritable = IsDirectoryWritable);

// The settings file to write, its directory created when it is the user's and missing.
std::string PrepareConfigFilePath(const std::string& strModuleDir,
                                  const DirectoryCheck& isWritable = IsDirectoryWritable);
