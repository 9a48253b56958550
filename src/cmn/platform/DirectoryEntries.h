#pragma once
// What a directory holds, for turning a path a file dialog decoded lossily
// back into the bytes of the file it names. Names are UTF-8 on Windows (from
// FindFirstFileW) and the file system's bytes on POSIX.

#include <string>
#include <vector>

// true when something exists at the path; a link counts itself, not its target.
bool PathExists(const std::string& strPath);
// The names in the directory, "." and ".." among them on POSIX; empty when it
// cannot be read. An empty text is the current directory.
std::vector<std::string> DirectoryEntryNames(const std::string& strDir);

// What a summary's walk meets at a path.
enum class PathType { Missing, File, Directory, Other };
// bFollowLink: a link counts as what it points to; otherwise as Other, so a
// walk never follows a link back into a directory it is in.
PathType GetPathType(const std::string& strPath, bool bFollowLink);
// The directory's separator for joining a name to it ("/", or "\\" on Windows).
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif
