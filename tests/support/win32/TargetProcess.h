#pragma once
// The Windows test target (tests/windows/target) as a running process: started
// with pipes for its standard input and output, ready once it has said so,
// and ended when its owner closes its input.

#include <cstdint>
#include <string>

class CTargetProcess {
public:
    // Starts the target and waits for its "ready ADDRESS" line; IsRunning()
    // tells whether that came.
    CTargetProcess();
    ~CTargetProcess();
    CTargetProcess(const CTargetProcess&) = delete;
    CTargetProcess& operator=(const CTargetProcess&) = delete;

    bool IsRunning() const { return m_bReady; }
    std::uint32_t ProcessId() const { return m_dwProcessId; }
    // A committed page of the target's that holds no image.
    std::uint64_t DataPage() const { return m_qwDataPage; }

private:
    void* m_hProcess = nullptr;
    void* m_hInput = nullptr;
    std::uint32_t m_dwProcessId = 0;
    std::uint64_t m_qwDataPage = 0;
    bool m_bReady = false;
};

// The id of a target process started with "exit" that has ended and been
// waited for.
std::uint32_t ExitedTargetProcessId();
