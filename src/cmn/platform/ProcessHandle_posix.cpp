#include "cmn/platform/ProcessHandle.h"

#include "cmn/platform/ProcFile_posix.h"

#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/uio.h>
#include <unistd.h>

namespace {
// /proc/PID/stat is "pid (comm) state ..."; comm may itself hold ") ", so the
// state follows the last ')'.
bool HasEnded(std::uint32_t dwProcessId) {
    std::string strStat;
    if (!ReadProcFile(ProcPath(dwProcessId, "stat"), 4096, strStat))
        return true;
    std::size_t nClose = strStat.rfind(')');
    if (nClose == std::string::npos || nClose + 2 >= strStat.size())
        return true;
    char chState = strStat[nClose + 2];
    // A zombie still has its pid but no memory any more.
    return chState == 'Z' || chState == 'X' || chState == 'x';
}
} // namespace

CProcessHandle CProcessHandle::Open(std::uint32_t dwProcessId, bool bInheritable) {
    if (dwProcessId == 0)
        return CProcessHandle();
    // Opening mem asks the kernel the same question process_vm_readv will:
    // may this program attach to that process.
    const std::string strMem = ProcPath(dwProcessId, "mem");
    int nFd = open(strMem.c_str(), O_RDONLY | (bInheritable ? 0 : O_CLOEXEC));
    if (nFd < 0)
        return CProcessHandle();
    CProcessHandle handle(dwProcessId, nFd);
    if (HasEnded(dwProcessId))
        handle.Close();
    return handle;
}

bool CProcessHandle::ReadMemory(std::uint64_t qwAddress, void* pBuffer, std::size_t cb) const {
    if (!IsOpen() || pBuffer == nullptr || cb == 0 ||
        cb > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()) ||
        qwAddress > std::numeric_limits<std::uintptr_t>::max() - cb)
        return false;
    iovec local{pBuffer, cb};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(qwAddress)), cb};
    ssize_t cbRead = process_vm_readv(static_cast<pid_t>(m_dwProcessId), &local, 1, &remote, 1, 0);
    return cbRead >= 0 && static_cast<std::size_t>(cbRead) == cb;
}

void CProcessHandle::Close() {
    if (m_nHandle != kNoHandle)
        close(static_cast<int>(m_nHandle));
    m_nHandle = kNoHandle;
    m_dwProcessId = 0;
}
