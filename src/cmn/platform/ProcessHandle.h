#pragma once
// An open process whose memory the program may read. POSIX holds the
// descriptor of /proc/PID/mem, whose opening is the kernel's own access check,
// and reads with process_vm_readv; Windows holds an OpenProcess handle and
// reads with ReadProcessMemory.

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
    // be read. bInheritable keeps the handle open in child processes.
    static CProcessHandle Open(std::uint32_t dwProcessId, bool bInheritable);

    bool IsOpen() const { return m_nHandle != kNoHandle; }
    explicit operator bool() const { return IsOpen(); }
    std::uint32_t GetProcessId() const { return m_dwProcessId; }

    // Copies cb bytes from qwAddress in the process with one read, true only
    // when every byte came: one unreadable page fails the whole copy.
    bool ReadMemory(std::uint64_t qwAddress, void* pBuffer, std::size_t cb) const;

    void Close();

private:
    // A file descriptor on POSIX, a HANDLE on Windows.
    static constexpr std::intptr_t kNoHandle = -1;

    CProcessHandle(std::uint32_t dwProcessId, std::intptr_t nHandle)
        : m_dwProcessId(dwProcessId), m_nHandle(nHandle) {}

    std::uint32_t m_dwProcessId = 0;
    std::intptr_t m_nHandle = kNoHandle;
};
