#include "cmn/platform/AtomicFile.h"

#include "cmn/oxl_PathText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file the user never had gets the usual permissions of a settings file.
constexpr mode_t kNewFileMode = 0644;

// A link to the settings file is kept: the link's target is what gets replaced.
std::string ResolvedTarget(const std::string& strPath) {
    struct stat st {};
    if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return strPath;
    char szResolved[PATH_MAX];
    if (realpath(strPath.c_str(), szResolved) == nullptr)
        return strPath;
    return szResolved;
}

// The rename would replace a file that the user may not write (mode 0444) and
// hand it to the writer: an existing file must open for writing first. Not
// blocking, so a FIFO in its place cannot hang the write. Root opens any file
// for writing, so a file without a write bit is refused by its mode too, as
// Windows refuses a read-only file even to an administrator.
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

std::int32_t CheckWritable(const std::string& strPath) {
    struct stat st {};
    if (stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & kAnyWriteBit) == 0)
        return EACCES;
    const int fd = open(strPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    close(fd);
    return 0;
}

std::string DirectoryOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

bool WriteAll(int fd, std::string_view svText) {
    while (!svText.empty()) {
        const ssize_t nWritten = write(fd, svText.data(), svText.size());
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        svText.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

// The rename itself reaches the disk only with its directory.
void SyncDirectory(const std::string& strDir) {
    const int fdDir = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir < 0)
        return;
    fsync(fdDir);
    close(fdDir);
}
} // namespace

bool IsExistingFile(const std::string& strPath) {
    struct stat st {};
    return stat(strPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::int32_t ReadWholeFile(const std::string& strPath, std::string& strText) {
    strText.clear();
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[4096];
    for (;;) {
        const ssize_t nRead = read(fd, buffer, sizeof buffer);
        if (nRead == 0)
            break;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            const int nError = errno;
            close(fd);
            strText.clear();
            return nError;
        }
        strText.append(buffer, static_cast<std::size_t>(nRead));
    }
    close(fd);
    return 0;
}

std::int32_t ReplaceFileContents(const std::string& strPath, std::string_view svText) {
    const std::string strTarget = ResolvedTarget(strPath);
    if (const std::int32_t nError = CheckWritable(strTarget); nError != 0)
        return nError;
    const std::string strDir = DirectoryOf(strTarget);
    std::string strTemp = strDir + "/." + FileNameOfPath(strTarget) + ".XXXXXX";
    const int fd = mkstemp(strTemp.data());
    if (fd < 0)
        return errno;

    struct stat stOld {};
    const mode_t nMode =
        stat(strTarget.c_str(), &stOld) == 0 ? (stOld.st_mode & 07777) : kNewFileMode;

    int nError = 0;
    if (fchmod(fd, nMode) != 0 || !WriteAll(fd, svText) || fsync(fd) != 0)
        nError = errno;
    if (close(fd) != 0 && nError == 0)
        nError = errno;
    if (nError == 0 && rename(strTemp.c_str(), strTarget.c_str()) != 0)
        nError = errno;
    if (nError != 0) {
        unlink(strTemp.c_str());
        return nError;
    }
    SyncDirectory(strDir);
    return 0;
}
