#pragma once
// The image loader's file reads. Paths are UTF-8; on Windows they reach the
// system as UTF-16 (CreateFileW), so a name in any script opens on any locale.

#include <cstddef>
#include <cstdint>

class CReadFile {
public:
    CReadFile() = default;
    ~CReadFile();
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    // Opens an existing regular file for reading, shared for reading only.
    // false when it cannot be opened or is a directory or device.
    bool Open(const char* pszPath);
    // The file's length in bytes when it was opened.
    std::uint64_t Size() const { return m_qwSize; }
    // Exactly cb bytes from qwOffset into pDest; false on an error or a short read.
    bool ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const;

private:
    void Close();

    // A file descriptor on POSIX, a HANDLE on Windows; kNoFile when closed.
    static constexpr std::intptr_t kNoFile = -1;
    std::intptr_t m_nFile = kNoFile;
    std::uint64_t m_qwSize = 0;
};
