// Temporary files on Windows: names made unique by the process id and a
// counter, created with CREATE_NEW so no two owners ever share one.

#include "TempFile.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {
// Atomic, so threads creating files at the same time draw different numbers.
std::atomic<unsigned> g_nextName{0};

// The process id separates concurrent processes, the tick count separates a later process that got
// the same id, and the counter separates names within one process, as in lumvex-1234-567890-0.bin.
std::filesystem::path NewTempPath(std::string_view suffix) {
    const std::string strName = "lumvex-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(GetTickCount()) + "-" +
                                std::to_string(g_nextName++) + std::string(suffix);
    return std::filesystem::temp_directory_path() / strName;
}

// dwCreation decides about an existing file: CREATE_NEW fails on it, CREATE_ALWAYS empties it.
// Failures to create or write are thrown.
void WriteNewFile(const std::filesystem::path& path, const ByteVector& bytes, DWORD dwCreation) {
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, dwCreation,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "create " + path.string());
    DWORD cbWritten = 0;
    // An empty file is complete once created; otherwise a short write counts as a failure.
    const bool bWritten =
        bytes.empty() ||
        (WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr) &&
         cbWritten == bytes.size());
    // Closed before the throw below, so a failed write leaks no handle.
    CloseHandle(hFile);
    if (!bWritten)
        throw std::runtime_error("write " + path.string());
}
} // namespace

CTempFile::CTempFile(const ByteVector& bytes, std::string_view suffix) {
    const std::filesystem::path path = NewTempPath(suffix);
    WriteNewFile(path, bytes, CREATE_NEW);
    m_strPath = path.string();
}

CTempFile::~CTempFile() {
    // The error_code overload reports a failure here instead of throwing from the destructor.
    std::error_code error;
    std::filesystem::remove(m_strPath, error);
}

CTempDir::CTempDir() {
    const std::filesystem::path path = NewTempPath("");
    // False means the directory already exists; throwing keeps two owners from sharing it, and the
    // first to end from removing the other's files.
    if (!std::filesystem::create_directory(path))
        throw std::runtime_error("mkdir " + path.string());
    m_strPath = path.string();
}

CTempDir::~CTempDir() {
    std::error_code error; // a destructor must not throw; a leftover is harmless
    std::filesystem::remove_all(m_strPath, error);
}

std::string CTempDir::FilePath(std::string_view name) const {
    // The / operator lets an absolute name replace the directory, so name should be relative.
    return (std::filesystem::path(m_strPath) / name).string();
}

std::string CTempDir::WriteFile(std::string_view name, const ByteVector& bytes) const {
    const std::string strPath = FilePath(name);
    // Unlike the CTempFile constructor, this may replace a file written earlier under the same
    // name.
    WriteNewFile(strPath, bytes, CREATE_ALWAYS);
    return strPath;
}
