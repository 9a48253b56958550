/*
 * Reads a disk file by offset through a handle the object owns, stored as an integer. Open gives
 * up the previous file first and stores the new handle only after its checks, so a failed Open
 * leaves the object closed with size 0. ReadAt passes the offset with each request and does not
 * rely on the file position.
 */
#include "cmn/platform/FileRead.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

namespace {
HANDLE AsHandle(std::intptr_t nFile) {
    return reinterpret_cast<HANDLE>(nFile);
}

// ReadFile takes at most a DWORD at a time.
constexpr std::size_t kMaxReadBytes = 0x40000000;
} // namespace

CReadFile::~CReadFile() {
    Close();
}

void CReadFile::Close() {
    if (m_nFile != kNoFile)
        CloseHandle(AsHandle(m_nFile));
    m_nFile = kNoFile;
    m_qwSize = 0;
}

bool CReadFile::Open(const char* pszPath) {
    Close();
    if (pszPath == nullptr || pszPath[0] == '\0')
        return false;
    const std::wstring strWide = WideFromUtf8(pszPath);
    // Sharing for reading only makes the open fail while another program has the file open for
    // writing, and keeps new writers out until Close.
    HANDLE hFile = CreateFileW(strWide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER liSize{};
    // A directory does not open without FILE_FLAG_BACKUP_SEMANTICS; a device or
    // a pipe is no disk file.
    if (GetFileType(hFile) != FILE_TYPE_DISK || !GetFileSizeEx(hFile, &liSize) ||
        liSize.QuadPart < 0) {
        CloseHandle(hFile);
        return false;
    }
    m_nFile = reinterpret_cast<std::intptr_t>(hFile);
    m_qwSize = static_cast<std::uint64_t>(liSize.QuadPart);
    return true;
}

bool CReadFile::ReadAt(std::uint64_t qwOffset, std::size_t cb, std::uint8_t* pDest) const {
    while (cb > 0) {
        OVERLAPPED at{};
        // The 64-bit offset travels in two halves: 0x123456789 gives Offset 0x23456789 and
        // OffsetHigh 1.
        at.Offset = static_cast<DWORD>(qwOffset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(qwOffset >> 32);
        const DWORD cbAsk = static_cast<DWORD>(cb < kMaxReadBytes ? cb : kMaxReadBytes);
        DWORD cbGot = 0;
        // A read at the end of the file counts as a failure, since bytes are still owed.
        if (!ReadFile(AsHandle(m_nFile), pDest, cbAsk, &cbGot, &at) || cbGot == 0)
            return false;
        pDest += cbGot;
        qwOffset += cbGot;
        cb -= cbGot;
    }
    return true;
}
