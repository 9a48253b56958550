#include "cmn/platform/ImageMemory.h"

#include <atomic>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMVEX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LUMVEX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {
std::size_t RoundUpToPages(std::size_t cb) {
    const std::size_t cbPage = SystemPageSize();
    return (cb + cbPage - 1) / cbPage * cbPage;
}

// The block's pages and one guard page behind them.
std::size_t MappingSize(std::size_t cb) {
    return RoundUpToPages(cb) + SystemPageSize();
}

// Marks the bytes behind the image, up to the guard page's end, as not to be
// touched. The mapping is no heap block, so without this AddressSanitizer
// would let a read run past the image's end into the rest of its last page.
void PoisonTail([[maybe_unused]] std::uint8_t* pBlock, [[maybe_unused]] std::size_t cb) {
#ifdef LUMVEX_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(pBlock + cb, MappingSize(cb) - cb);
#endif
}

// Only the tail: the shadow of a 4 GiB image would cost 512 MiB to clear.
void UnpoisonTail([[maybe_unused]] std::uint8_t* pBlock, [[maybe_unused]] std::size_t cb) {
#ifdef LUMVEX_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(pBlock + cb, MappingSize(cb) - cb);
#endif
}
} // namespace

namespace {
std::atomic<std::size_t> g_cbPrefaultMax{0};
} // namespace

void PrefaultImageBlocksUpTo(std::size_t cbMax) {
    g_cbPrefaultMax = cbMax;
}

std::size_t SystemPageSize() {
    const long nPageSize = sysconf(_SC_PAGESIZE);
    return nPageSize > 0 ? static_cast<std::size_t>(nPageSize) : 4096;
}

std::uint8_t* AllocateImageBlock(std::size_t cb) {
    if (cb == 0)
        return nullptr;
    const int nPrefault = cb <= g_cbPrefaultMax ? MAP_POPULATE : 0;
    void* p = mmap(nullptr, MappingSize(cb), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | nPrefault, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    auto* pBlock = static_cast<std::uint8_t*>(p);
    // A read that slips past the image's last page faults at once instead of
    // reading whatever mapping happens to follow.
    if (mprotect(pBlock + RoundUpToPages(cb), SystemPageSize(), PROT_NONE) != 0) {
        munmap(pBlock, MappingSize(cb));
        return nullptr;
    }
    PoisonTail(pBlock, cb);
    return pBlock;
}

void PrepareImageRange([[maybe_unused]] std::uint8_t* pBytes, [[maybe_unused]] std::size_t cb) {
#ifdef MADV_HUGEPAGE
    // Only the 2 MiB units the bytes fill: a huge page over a unit the file
    // fills in part would make its zero-filled rest resident, and a forged
    // image of many small sections far apart would cost 2 MiB for each.
    // Where huge pages are larger, no such unit holds a whole one and the
    // advice changes nothing.
    constexpr std::uintptr_t kUnit = std::uintptr_t{2} << 20;
    const auto uBytes = reinterpret_cast<std::uintptr_t>(pBytes);
    const std::uintptr_t uStart = (uBytes + kUnit - 1) & ~(kUnit - 1);
    const std::uintptr_t uEnd = (uBytes + cb) & ~(kUnit - 1);
    // Only advice: without huge pages the read faults page by page as before.
    if (uEnd > uStart)
        madvise(reinterpret_cast<void*>(uStart), uEnd - uStart, MADV_HUGEPAGE);
#endif
}

bool SealImageBlock(std::uint8_t* pBlock, std::size_t cb) {
    return mprotect(pBlock, RoundUpToPages(cb), PROT_READ) == 0;
}

void FreeImageBlock(std::uint8_t* pBlock, std::size_t cb) {
    if (pBlock == nullptr)
        return;
    // The next mapping at this address must not inherit the marks.
    UnpoisonTail(pBlock, cb);
    munmap(pBlock, MappingSize(cb));
}
