#pragma once
// Temporary files and directories for tests that need a path on disk; each is
// removed when its owner goes out of scope.

#include "LittleEndian.h"

#include <string>
#include <string_view>

class CTempFile {
public:
    // Writes the bytes to a new file named lumvex-*<suffix> in the temp directory.
    explicit CTempFile(const ByteVector& bytes, std::string_view suffix = ".bin");
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

class CTempDir {
public:
    CTempDir();
    ~CTempDir(); // removes the directory with everything in it
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    // The path of name inside the directory; the file need not exist.
    std::string FilePath(std::string_view name) const;
    // Writes the bytes to name inside the directory and returns its path.
    std::string WriteFile(std::string_view name, const ByteVector& bytes) const;

private:
    std::string m_strPath;
};
