/*
 * Reads a regular file by offset through a descriptor that the object owns from a successful Open
 * until the next Open or its destruction. ReadAt uses pread, so no file position is shared between
 * calls.
 */
#include "cmn/platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CReadFile::~CReadFile() {
    Close();
}

void CReadFile::Close() {
    if (m_nFile != kNoFile)
        close(static_cast<int>(m_nFile));
    m_nFile = kNoFile;
    m_qwSize = 0;
}

bool CReadFile::Open(const char* pszPath) {
    Close();
    if (pszPath == nullptr)
        return false;
    const int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // A directory opens with O_RDONLY as well, so the type has to be checked on the descriptor.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    m_nFile = fd;
    m_qwSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool CReadFile::ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const {
    while (cb > 0) {
        const ssize_t cbGot =
            pread(static_cast<int>(m_nFile), pDest, cb, static_cast<off_t>(qwOffset));
        if (cbGot < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before cb bytes were read; pDest may then be partly filled.
        if (cbGot <= 0)
            return false;
        pDest += cbGot;
        qwOffset += static_cast<std::uint64_t>(cbGot);
        cb -= static_cast<std::size_t>(cbGot);
    }
    return true;
}
