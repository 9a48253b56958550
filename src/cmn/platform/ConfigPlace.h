#pragma once
// What the settings file's place depends on: where the program runs from,
// whether a directory takes new files, and the user's own settings root.
// Paths are UTF-8; directories may end in a separator.

#include <string>

// The full path of the running program file (/proc/self/exe, GetModuleFileNameW);
// empty when the system cannot tell.
std::string RunningProgramPath();

// true when strDir is a directory this process may create files in; an empty
// text is the current directory.
bool IsDirectoryWritable(const std::string& strDir);

// The directory the user's settings go below, without a trailing separator:
// $XDG_CONFIG_HOME, else $HOME/.config on POSIX; %APPDATA% on Windows. Empty
// when none is known.
std::string UserSettingsRoot();

// Creates strDir and every missing parent, for the user alone where the system
// has modes; true when strDir is a directory afterwards.
bool MakeDirectories(const std::string& strDir);
