/*
 * Owns a Win32 process handle for reading another process's memory. A handle comes from Open,
 * serves ReadMemory, and ends in Close, which the destructor and move assignment also call. The id
 * and the handle are set and cleared together.
 */
#include "cmn/platform/ProcessHandle.h"

#include <utility>
#include <windows.h>

namespace {
HANDLE AsHandle(std::intptr_t nHandle) {
    return reinterpret_cast<HANDLE>(nHandle);
}

// A process that has ended keeps its handle's object, but no memory any more.
bool HasEnded(HANDLE hProcess) {
    DWORD dwExitCode = 0;
    // A failed query counts as ended, so Open keeps no handle whose state it could not learn.
    return !GetExitCodeProcess(hProcess, &dwExitCode) || dwExitCode != STILL_ACTIVE;
}
} // namespace

CProcessHandle::~CProcessHandle() {
    Close();
}

// The source is left with kNoHandle, so its destructor closes nothing and the handle is closed
// once.
CProcessHandle::CProcessHandle(CProcessHandle&& other) noexcept
    : m_dwProcessId(std::exchange(other.m_dwProcessId, 0)),
      m_nHandle(std::exchange(other.m_nHandle, kNoHandle)) {}

CProcessHandle& CProcessHandle::operator=(CProcessHandle&& other) noexcept {
    // Without this test a self-move would close the handle and end up empty.
    if (this != &other) {
        Close();
        m_dwProcessId = std::exchange(other.m_dwProcessId, 0);
        m_nHandle = std::exchange(other.m_nHandle, kNoHandle);
    }
    return *this;
}

CProcessHandle CProcessHandle::Open(std::uint32_t dwProcessId, bool bInheritable) {
    if (dwProcessId == 0)
        return CProcessHandle();
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
                                  bInheritable ? TRUE : FALSE, dwProcessId);
    // OpenProcess reports failure as null, but this class marks empty with -1; a stored null would
    // make IsOpen return true.
    if (hProcess == nullptr)
        return CProcessHandle();
    CProcessHandle handle(dwProcessId, reinterpret_cast<std::intptr_t>(hProcess));
    if (HasEnded(hProcess))
        handle.Close();
    return handle;
}

bool CProcessHandle::ReadMemory(std::uint64_t qwAddress, void* pBuffer, std::size_t cb) const {
    // The last test keeps the range from wrapping. In a 32-bit build, address 0xFFFFF000 with cb
    // 0x2000 is refused, as the limit is 0xFFFFDFFF; it also means the later cast to uintptr_t
    // loses no bits.
    if (!IsOpen() || pBuffer == nullptr || cb == 0 ||
        qwAddress > static_cast<std::uint64_t>(UINTPTR_MAX - cb))
        return false;
    SIZE_T cbRead = 0;
    const BOOL bRead = ReadProcessMemory(
        AsHandle(m_nHandle), reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(qwAddress)),
        pBuffer, cb, &cbRead);
    return bRead && cbRead == cb;
}

void CProcessHandle::Close() {
    if (m_nHandle != kNoHandle)
        CloseHandle(AsHandle(m_nHandle));
    // Clearing the handle makes a second Close do nothing, as when Open closes an ended process
    // and the destructor runs later.
    m_nHandle = kNoHandle;
    m_dwProcessId = 0;
}
