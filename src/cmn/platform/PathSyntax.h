#pragma once
// How paths are split: '/' everywhere, and '\' too on Windows.

#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif
