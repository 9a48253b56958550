#include "cmn/platform/ImageMemory.h"

#include <windows.h>

namespace {
std::size_t RoundUpToPages(std::size_t cb) {
    const std::size_t cbPage = SystemPageSize();
    // With 4096-byte pages, 5000 gives 9095 / 4096 = 2 pages, or 8192; 4096 stays 4096.
    return (cb + cbPage - 1) / cbPage * cbPage;
}
} // namespace

std::size_t SystemPageSize() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize != 0 ? info.dwPageSize : 4096;
}

std::uint8_t* AllocateImageBlock(std::size_t cb) {
    // Leaves room for both the rounding up and the extra page, so neither sum can wrap to a small
    // size.
    if (cb == 0 || cb > SIZE_MAX - 2 * SystemPageSize())
        return nullptr;
    const std::size_t cbPages = RoundUpToPages(cb);
    // The whole range is reserved, only the image's pages committed: the page
    // behind them stays reserved, and touching it faults.
    void* p = VirtualAlloc(nullptr, cbPages + SystemPageSize(), MEM_RESERVE, PAGE_NOACCESS);
    if (p == nullptr)
        return nullptr;
    if (VirtualAlloc(p, cbPages, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        VirtualFree(p, 0, MEM_RELEASE);
        return nullptr;
    }
    return static_cast<std::uint8_t*>(p);
}

void PrepareImageRange(std::uint8_t*, std::size_t) {}

bool SealImageBlock(std::uint8_t* pBlock, std::size_t cb) {
    DWORD dwOld = 0;
    return VirtualProtect(pBlock, RoundUpToPages(cb), PAGE_READONLY, &dwOld) != 0;
}

void FreeImageBlock(std::uint8_t* pBlock, std::size_t /*cb*/) {
    // MEM_RELEASE demands size 0 and the address first reserved, and frees the whole range, guard
    // page included.
    if (pBlock != nullptr)
        VirtualFree(pBlock, 0, MEM_RELEASE);
}

void PrefaultImageBlocksUpTo(std::size_t) {}
