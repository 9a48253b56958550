#pragma once
// Whole-file reads and replacements that never leave a file half written. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>

// 0 with the file's bytes in strText, or the errno of the failure.
std::int32_t ReadWholeFile(const std::string& strPath, std::string& strText);

// Writes the bytes to a new file beside strPath, flushes it to the disk and renames it
// over strPath. 0 when done; otherwise the errno of the failure, and strPath is as it was.
// An existing strPath that cannot be opened for writing is left alone (EACCES).
std::int32_t ReplaceFileContents(const std::string& strPath, std::string_view svText);
