#include "cmn/platform/Privilege.h"

#include "cmn/oxl_Log.h"
#include "cmn/oxl_WholeNumber.h"
#include "cmn/platform/ProcFile_posix.h"

#include <string>
#include <strings.h>

namespace {
const char* const kSourceFile = "cmn/memory/process/oxl_Privilege";
// The line the log has always named for this report, whatever this file's layout.
constexpr std::int32_t kOpenProcessFailedLine = 27;
constexpr std::size_t kMaxStatusBytes = 64 * 1024;
// CAP_SYS_PTRACE lets process_vm_readv and /proc/PID/mem reach any process.
constexpr int kCapSysPtrace = 19;
// The rights OpenProcessWithDebugPrivilege accepts; a request with a bit outside them gets an
// empty handle.
constexpr std::uint32_t kReadAccessRights =
    kProcessVmRead | kProcessQueryInformation | kProcessQueryLimitedInformation;

// The capability that stands for a privilege name; -1 for names without one.
int CapabilityOfPrivilege(const char* pszPrivilege) {
    if (pszPrivilege != nullptr && strcasecmp(pszPrivilege, kDebugPrivilege) == 0)
        return kCapSysPtrace;
    return -1;
}
} // namespace

bool HasEffectiveCapability(std::string_view statusText, int nCapability) {
    // Turns away the -1 of a name without a capability, and keeps the shift below within the
    // mask's 64 bits.
    if (nCapability < 0 || nCapability >= 64)
        return false;
    constexpr std::string_view kCapEff = "CapEff:";
    std::size_t nLine = 0;
    while (nLine < statusText.size()) {
        std::size_t nLineEnd = statusText.find('\n', nLine);
        std::string_view line = statusText.substr(
            nLine, nLineEnd == std::string_view::npos ? std::string_view::npos : nLineEnd - nLine);
        // Moves on before the line is examined, so the continue below cannot loop on one line; a
        // last line without '\n' ends the scan.
        nLine = nLineEnd == std::string_view::npos ? statusText.size() : nLineEnd + 1;
        if (!line.starts_with(kCapEff))
            continue;
        std::string_view value = line.substr(kCapEff.size());
        std::size_t nDigits = value.find_first_not_of(" \t");
        if (nDigits == std::string_view::npos)
            return false;
        value = value.substr(nDigits);
        std::uint64_t qwMask = 0;
        if (!ParseWholeNumber(value, 16, qwMask))
            return false;
        // Bit n stands for capability n: a mask of 0000000000080000 has only bit 19 set, so 19
        // gives true and 18 false.
        return (qwMask >> nCapability) & 1;
    }
    return false;
}

// Reports whether the process already holds the capability; bEnable has no effect. False can also
// mean that the status could not be read, which is logged, or that the name has no capability.
bool AdjustProcPrivilege(std::uint32_t dwProcessId, const char* pszPrivilege, bool /*bEnable*/) {
    std::string strStatus;
    if (!ReadProcFile(ProcPath(dwProcessId, "status"), kMaxStatusBytes, strStatus)) {
        LogError(kSourceFile, kOpenProcessFailedLine,
                 "In AdjustProcPrivilege. GetOpenProcess failed! pid : %d",
                 static_cast<int>(dwProcessId));
        return false;
    }
    return HasEffectiveCapability(strStatus, CapabilityOfPrivilege(pszPrivilege));
}

CProcessHandle OpenProcessWithDebugPrivilege(std::uint32_t dwDesiredAccess, bool bInheritHandle,
                                             std::uint32_t dwProcessId) {
    if ((dwDesiredAccess & ~kReadAccessRights) != 0)
        return CProcessHandle();
    return CProcessHandle::Open(dwProcessId, bInheritHandle);
}
