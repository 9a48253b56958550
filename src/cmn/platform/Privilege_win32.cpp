#include "cmn/platform/Privilege.h"

#include "cmn/oxl_Log.h"
#include "cmn/platform/WideText_win32.h"

#include <windows.h>

namespace {
const char* const kSourceFile = "cmn/memory/process/oxl_Privilege";
constexpr std::uint32_t kReadAccessRights =
    kProcessVmRead | kProcessQueryInformation | kProcessQueryLimitedInformation;

// Closes a handle on every path out.
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() {
        if (m_h != nullptr)
            CloseHandle(m_h);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_h; }
    // OpenProcessToken writes straight into the member, which the destructor then closes. Call it
    // only on an empty CHandle: a handle already held would be overwritten and leak.
    HANDLE* Out() { return &m_h; }

private:
    HANDLE m_h = nullptr;
};
} // namespace

bool AdjustProcPrivilege(std::uint32_t dwProcessId, const char* pszPrivilege, bool bEnable) {
    CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId));
    if (process.Get() == nullptr) {
        LogError(kSourceFile, __LINE__, "In AdjustProcPrivilege. GetOpenProcess failed! pid : %d",
                 static_cast<int>(dwProcessId));
        return false;
    }
    CHandle token;
    if (pszPrivilege == nullptr ||
        !OpenProcessToken(process.Get(), TOKEN_ADJUST_PRIVILEGES, token.Out()))
        return false;
    TOKEN_PRIVILEGES privileges{};
    if (!LookupPrivilegeValueW(nullptr, WideFromUtf8(pszPrivilege).c_str(),
                               &privileges.Privileges[0].Luid))
        return false;
    privileges.PrivilegeCount = 1;
    // Attributes of 0 disable the privilege but leave it in the token, so a later call can enable
    // it again.
    privileges.Privileges[0].Attributes = bEnable ? SE_PRIVILEGE_ENABLED : 0;
    AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    // The call succeeds for a privilege the user does not hold; only the last
    // error (ERROR_NOT_ALL_ASSIGNED) tells.
    return GetLastError() == ERROR_SUCCESS;
}

CProcessHandle OpenProcessWithDebugPrivilege(std::uint32_t dwDesiredAccess, bool bInheritHandle,
                                             std::uint32_t dwProcessId) {
    // A refused privilege does not stop the open, since a process the user may read anyway needs
    // none. Once enabled, it stays on after the return.
    AdjustProcPrivilege(GetCurrentProcessId(), kDebugPrivilege, true);
    // One bit outside the three read rights gives an empty handle. Open takes no access mask, so a
    // narrower request still gets Open's fixed rights.
    if ((dwDesiredAccess & ~kReadAccessRights) != 0)
        return CProcessHandle();
    return CProcessHandle::Open(dwProcessId, bInheritHandle);
}
