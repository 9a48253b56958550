// Writes the DLL that scripts/bench hands to lumvex-dump and objdump (its shape
// in BenchImages.h). --pe32plus writes the same DLL as a PE32+ image: 8-byte
// thunks and DIR64 relocations.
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
    try {
        const std::uint64_t cbFile = WriteBenchDllFile(pszPath, bPe32Plus);
        std::printf("%s: %llu bytes\n", pszPath, static_cast<unsigned long long>(cbFile));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumvex_bench_dll: %s\n", error.what());
        return 1;
    }
    return 0;
}
