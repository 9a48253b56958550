// Copying a module out of a running process into an image buffer.

#include "image/PeImage.h"

#include "cmn/platform/Privilege.h"

std::int32_t CPeImage::LoadProcessMemory(std::uint32_t dwProcessId, std::uint64_t qwBaseAddress,
                                         std::uint32_t dwSize) {
    Release();
    if (dwProcessId == 0 || qwBaseAddress == 0 || dwSize == 0)
        return -1;
    std::uint8_t* pBuffer = AllocateBuffer(dwSize);
    CProcessHandle process = OpenProcessWithDebugPrivilege(
        kProcessQueryInformation | kProcessVmRead, false, dwProcessId);
    if (pBuffer == nullptr || !process) {
        FreeBuffer(pBuffer, dwSize);
        return -2;
    }
    // One read for the whole module; a page that cannot be read fails it all,
    // since a copy with holes would show zeros as if the process held them.
    if (!process.ReadMemory(qwBaseAddress, pBuffer, dwSize)) {
        FreeBuffer(pBuffer, dwSize);
        return -3;
    }
    return AdoptBuffer(pBuffer, dwSize, ImageMode::ProcessCopy) == 0 ? 0 : -4;
}
