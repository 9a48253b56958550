#pragma once
// How paths are split: '/' everywhere, and '\' too on Windows, where paths
// the program makes itself take '\'.

#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
inline constexpr char kPreferredSeparator = '\\';
#else
inline constexpr const char* kPathSeparators = "/";
inline constexpr char kPreferredSeparator = '/';
#endif
