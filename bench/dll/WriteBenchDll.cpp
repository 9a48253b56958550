// Writes the DLL that scripts/bench hands to lumvex-dump and objdump: as big as
// the DLLs users open, about 100 MB, with 20 000 relocation blocks of 60
// entries (each block's in ascending order, as linkers write them), 40 000
// named exports and 2 000 imports. --pe32plus writes the same DLL as a PE32+
// image: 8-byte thunks and DIR64 relocations.
#include "BenchImages.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    const bool bPe32Plus = argc == 3 && std::strcmp(argv[1], "--pe32plus") == 0;
    if (argc != 2 && !bPe32Plus) {
        std::fprintf(stderr, "usage: lumvex_bench_dll [--pe32plus] FILE\n");
        return 1;
    }
    const char* pszPath = argv[argc - 1];
    const CBigDllShape shape{.m_nExports = 40000,
                             .m_nImportDlls = 50,
                             .m_nImportsPerDll = 40,
                             .m_nRelocationBlocks = 20000,
                             .m_nEntriesPerBlock = 60,
                             .m_bSortedEntries = true,
                             .m_bPe32Plus = bPe32Plus};
    constexpr std::uint32_t kCodeBytes = 96u << 20;
    try {
        const std::uint64_t cbFile = WriteBigDllFile(pszPath, shape, kCodeBytes);
        std::printf("%s: %llu bytes\n", pszPath, static_cast<unsigned long long>(cbFile));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumvex_bench_dll: %s\n", error.what());
        return 1;
    }
    return 0;
}
