/*
 * Creates temporary files and directories under unique names and removes them when their objects
 * go. File contents pass through one write loop, and failures are thrown as system errors carrying
 * errno and the path.
 */
#include "TempFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {
std::string TempPattern(std::string_view suffix) {
    // The suffix follows the six X's, which the system call replaces in place; that is why callers
    // keep the pattern in a writable string.
    return (std::filesystem::temp_directory_path() / "lumvex-XXXXXX").string() +
           std::string(suffix);
}

void WriteAll(int fd, const ByteVector& bytes, const std::string& strPath) {
    std::size_t cbDone = 0;
    while (cbDone < bytes.size()) {
        ssize_t cb = ::write(fd, bytes.data() + cbDone, bytes.size() - cbDone);
        // A signal may interrupt a write before any byte is taken, so it is tried again; a short
        // write continues from cbDone.
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0)
            throw std::system_error(errno, std::generic_category(), "write " + strPath);
        cbDone += static_cast<std::size_t>(cb);
    }
}
} // namespace

CTempFile::CTempFile(const ByteVector& bytes, std::string_view suffix) {
    std::string strPattern = TempPattern(suffix);
    int fd = ::mkstemps(strPattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "mkstemps " + strPattern);
    m_strPath = strPattern;
    try {
        // The destructor does not run when a constructor throws, so the file must be closed and
        // removed here.
        WriteAll(fd, bytes, m_strPath);
    } catch (...) {
        ::close(fd);
        ::unlink(m_strPath.c_str());
        throw;
    }
    ::close(fd);
}

CTempFile::~CTempFile() {
    ::unlink(m_strPath.c_str());
}

CTempDir::CTempDir() {
    // mkdtemp wants the X's at the very end, hence the empty suffix.
    std::string strPattern = TempPattern("");
    if (::mkdtemp(strPattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + strPattern);
    m_strPath = strPattern;
}

CTempDir::~CTempDir() {
    std::error_code error; // a destructor must not throw; a leftover is harmless
    std::filesystem::remove_all(m_strPath, error);
}

std::string CTempDir::FilePath(std::string_view name) const {
    // An absolute name replaces the directory instead of being joined to it, so pass relative
    // names.
    return (std::filesystem::path(m_strPath) / name).string();
}

std::string CTempDir::WriteFile(std::string_view name, const ByteVector& bytes) const {
    std::string strPath = FilePath(name);
    // An existing file is overwritten from the start; a missing parent directory is not created
    // and makes this throw.
    int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + strPath);
    try {
        WriteAll(fd, bytes, strPath);
    } catch (...) {
        ::close(fd);
        // A partly written file stays behind until the directory is removed.
        throw;
    }
    ::close(fd);
    return strPath;
}
