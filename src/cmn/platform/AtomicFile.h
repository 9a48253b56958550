#pragma once
// Whole-file reads and replacements that never leave a file half written, for
// Config.ini. Paths are UTF-8 (UTF-16 for Win32's ...W calls); error codes are
// errno values on every platform (Windows maps its own to the nearest one),
// so callers test ENOENT and EACCES alike everywhere.

#include <cstdint>
#include <string>
#include <string_view>

// true when something that is no directory exists at strPath.
bool IsExistingFile(const std::string& strPath);

// 0 with the file's bytes in strText, or the errno of the failure.
std::int32_t ReadWholeFile(const std::string& strPath, std::string& strText);

// Writes the bytes to a new file beside strPath, flushes it to the disk and renames it
// over strPath (rename and fsync of the directory; MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). A link to strPath is kept:
// its target is replaced. 0 when done; otherwise the errno of the failure, and strPath is as it
// was. An existing strPath that may not be opened for writing, or that has no write
// permission bit (whoever runs the program), is left alone (EACCES).
std::int32_t ReplaceFileContents(const std::string& strPath, std::string_view svText);
