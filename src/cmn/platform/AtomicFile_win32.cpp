/*
 * Reads and replaces whole files, reporting success as 0 and failure as an errno value. A
 * replacement goes through a temporary file in the target's directory: the target is first probed
 * for writing, then the new text is written, flushed and closed under the temporary name, and only
 * then moved over the target. A failure before the move leaves the old contents in place, and the
 * temporary file is deleted.
 */
#include "cmn/platform/AtomicFile.h"

#include "cmn/oxl_PathText.h"
#include "cmn/platform/WideText_win32.h"

#include <windows.h>

namespace {
// Closes a handle on every path out.
class CHandle {
public:
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_h; }
    // Closes now; false when the close itself failed.
    bool Close() {
        const bool bClosed = CloseHandle(m_h) != 0;
        // Keeps the destructor from closing the same handle a second time.
        m_h = INVALID_HANDLE_VALUE;
        return bClosed;
    }

private:
    HANDLE m_h;
};

// Call it straight after the failing call, before another API call can change the thread's last
// error.
int LastErrno() {
    return ErrnoOfWin32Error(GetLastError());
}

bool WriteAll(HANDLE hFile, std::string_view svText) {
    while (!svText.empty()) {
        // WriteFile counts in a DWORD, so a text of 2.5 GiB goes out as 1 GiB, 1 GiB and 0.5 GiB.
        const DWORD cbAsk =
            static_cast<DWORD>(svText.size() < 0x40000000 ? svText.size() : 0x40000000);
        DWORD cbWritten = 0;
        if (!WriteFile(hFile, svText.data(), cbAsk, &cbWritten, nullptr) || cbWritten == 0)
            return false;
        svText.remove_prefix(cbWritten);
    }
    return true;
}

// The move would replace a read-only file (or one another program holds
// shut): an existing file must open for writing first.
std::int32_t CheckWritable(const std::wstring& strPath) {
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        const DWORD dwError = GetLastError();
        // A target that does not exist yet may be created; a missing directory gives a different
        // error and is reported.
        return dwError == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOfWin32Error(dwError);
    }
    CloseHandle(hFile);
    return 0;
}

// A name beside the target that no other writer picks at the same time.
std::wstring TempNameBeside(const std::string& strPath) {
    const std::string strDir = DirectoryPartOf(strPath);
    // The process id tells programs apart, the tick count successive calls within one. No
    // separator is added after the directory, so that part has to bring its own, as ".\" does.
    return WideFromUtf8((strDir.empty() ? std::string(".\\") : strDir) + "." +
                        FileNameOfPath(strPath) + "." + std::to_string(GetCurrentProcessId()) +
                        "." + std::to_string(GetTickCount()) + ".tmp");
}
} // namespace

bool IsExistingFile(const std::string& strPath) {
    const DWORD dwAttributes = GetFileAttributesW(WideFromUtf8(strPath).c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES &&
           (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int32_t ReadWholeFile(const std::string& strPath, std::string& strText) {
    strText.clear();
    CHandle file(CreateFileW(WideFromUtf8(strPath).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return LastErrno();
    char buffer[4096];
    for (;;) {
        DWORD cbRead = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &cbRead, nullptr)) {
            // Drops what earlier rounds read, so a failed read does not hand back part of a file.
            strText.clear();
            return LastErrno();
        }
        if (cbRead == 0)
            return 0;
        strText.append(buffer, cbRead);
    }
}

std::int32_t ReplaceFileContents(const std::string& strPath, std::string_view svText) {
    const std::wstring strTarget = WideFromUtf8(strPath);
    if (const std::int32_t nError = CheckWritable(strTarget); nError != 0)
        return nError;
    const std::wstring strTemp = TempNameBeside(strPath);
    // CREATE_NEW fails on a name already taken, and the return below comes before the delete, so a
    // file made by someone else is left alone.
    CHandle file(CreateFileW(strTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return LastErrno();
    int nError = 0;
    if (!WriteAll(file.Get(), svText) || !FlushFileBuffers(file.Get()))
        nError = LastErrno();
    // Close stands first so that it runs even after a failed write: the file was opened unshared
    // and could not be moved or deleted through its name while open. The first error is the one
    // kept.
    if (!file.Close() && nError == 0)
        nError = LastErrno();
    if (nError == 0 && !MoveFileExW(strTemp.c_str(), strTarget.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        nError = LastErrno();
    if (nError != 0) {
        DeleteFileW(strTemp.c_str());
        return nError;
    }
    return 0;
}
