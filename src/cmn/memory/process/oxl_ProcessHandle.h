#pragma once
// An open process whose memory the program may read. It owns the descriptor of
// the process's /proc/PID/mem, whose opening is the kernel's own access check.

#include <cstddef>
#include <cstdint>

class CProcessHandle {
public:
    CProcessHandle() = default;
    ~CProcessHandle();
    CProcessHandle(CProcessHandle&& other) noexcept;
    CProcessHandle& operator=(CProcessHandle&& other) noexcept;
    CProcessHandle(const CProcessHandle&) = delete;
    CProcessHandle& operator=(const CProcessHandle&) = delete;

    // Empty when the process does not exist, has ended, or its memory may not
    // be read. bInheritable keeps the descriptor open across exec.
    static CProcessHandle Open(std::uint32_t dwProcessId, bool bInheritable);

    bool IsOpen() const { return m_nMemFd >= 0; }
    explicit operator bool() const { return IsOpen(); }
    std::uint32_t GetProcessId() const { return m_dwProcessId; }

    // Copies cb bytes from qwAddress in the process with one read, true only
    // when every byte came: one unreadable page fails the whole copy.
    bool ReadMemory(std::uint64_t qwAddress, void* pBuffer, std::size_t cb) const;

    void Close();

private:
    CProcessHandle(std::uint32_t dwProcessId, int nMemFd)
        : m_dwProcessId(dwProcessId), m_nMemFd(nMemFd) {}

    std::uint32_t m_dwProcessId = 0;
    int m_nMemFd = -1;
};
