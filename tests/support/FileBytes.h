#pragma once
// Whole-file reads for tests.

#include "LittleEndian.h"

#include <string>

// The file's bytes; throws std::system_error when it cannot be read.
ByteVector ReadFileBytes(const std::string& strPath);
