// Lays a PE file out in this process's memory the way Wine maps an image: the
// headers as a private mapping of the file at offset 0, every section in an
// anonymous mapping at its RVA, the rest of SizeOfImage and one guard page
// on either side reserved PROT_NONE. Prints "base=0x... size=0x..." and waits until
// its standard input closes.
//
//   fake_wine_module PE_FILE [--at-image-base] [--patch-iat VALUE] [--shared-copy]
//
// --at-image-base  place the image at its ImageBase instead of where the kernel likes
// --patch-iat V    write V (hex) into the first import address table slot, as a loader does
// --shared-copy    also map the whole file shared and read-only, like a .nls data file

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Access bits in a PE section's characteristics, translated to mmap protections by ProtectionOf().
constexpr std::uint32_t kSectionExecute = 0x20000000;
constexpr std::uint32_t kSectionRead = 0x40000000;
constexpr std::uint32_t kSectionWrite = 0x80000000;

// Ends the process with status 2 and never returns, so callers carry on without an else branch.
// Mappings and descriptors go with the process.
[[noreturn]] void Fail(const char* pszWhat) {
    std::fprintf(stderr, "fake_wine_module: %s\n", pszWhat);
    std::exit(2);
}

struct CFile {
    std::vector<std::uint8_t> m_bytes;

    std::uint32_t U32(std::uint64_t offset) const {
        // The offset is compared first so that the subtraction cannot wrap. In a file of 100
        // bytes, offset 96 passes, while 97 leaves 3 bytes and fails.
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            Fail("header field outside the file");
        std::uint32_t value;
        // Copying the bytes avoids an unaligned read. The value is taken in the host's byte order,
        // which must be little-endian like the PE format.
        std::memcpy(&value, m_bytes.data() + offset, 4);
        return value;
    }
    std::uint16_t U16(std::uint64_t offset) const {
        if (offset > m_bytes.size() || m_bytes.size() - offset < 2)
            Fail("header field outside the file");
        std::uint16_t value;
        std::memcpy(&value, m_bytes.data() + offset, 2);
        return value;
    }
};

// The order of the fields matters: main() fills them by position.
struct CSection {
    std::uint32_t m_dwVirtualAddress;
    std::uint32_t m_dwVirtualSize;
    std::uint32_t m_dwSizeOfRawData;
    std::uint32_t m_dwPointerToRawData;
    std::uint32_t m_dwCharacteristics;
};

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t alignment) {
    // With an alignment of 0x1000, 0x1234 becomes 0x2000, while 0 and 0x1000 stay as they are. The
    // alignment must not be zero.
    return (value + alignment - 1) / alignment * alignment;
}

// For example, 0x60000020 has the read and execute bits and gives PROT_READ | PROT_EXEC; with none
// of the three bits the pages stay inaccessible.
int ProtectionOf(std::uint32_t dwCharacteristics) {
    int nProtection = PROT_NONE;
    if (dwCharacteristics & kSectionRead)
        nProtection |= PROT_READ;
    if (dwCharacteristics & kSectionWrite)
        nProtection |= PROT_WRITE;
    if (dwCharacteristics & kSectionExecute)
        nProtection |= PROT_EXEC;
    return nProtection;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        Fail("usage: fake_wine_module PE_FILE [--at-image-base] [--patch-iat VALUE] "
             "[--shared-copy]");
    bool bAtImageBase = false;
    bool bSharedCopy = false;
    bool bPatchIat = false;
    std::uint32_t dwIatValue = 0;
    for (int i = 2; i < argc; ++i) {
        std::string strArg = argv[i];
        if (strArg == "--at-image-base")
            bAtImageBase = true;
        else if (strArg == "--shared-copy")
            bSharedCopy = true;
        else if (strArg == "--patch-iat" && i + 1 < argc) {
            bPatchIat = true;
            dwIatValue = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        } else
            Fail("unknown argument");
    }

    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0)
        Fail("cannot open the PE file");
    CFile file;
    file.m_bytes.resize(static_cast<std::size_t>(st.st_size));
    if (pread(fd, file.m_bytes.data(), file.m_bytes.size(), 0) != st.st_size)
        Fail("cannot read the PE file");

    const std::uint32_t dwNtHeaders = file.U32(0x3C);
    const std::uint32_t dwOptionalHeader = dwNtHeaders + 24;
    const std::uint16_t wSectionCount = file.U16(dwNtHeaders + 6);
    const std::uint16_t wSizeOfOptionalHeader = file.U16(dwNtHeaders + 20);
    const std::uint32_t dwImageBase = file.U32(dwOptionalHeader + 28);
    const std::uint32_t dwSizeOfImage = file.U32(dwOptionalHeader + 56);
    const std::uint32_t dwSizeOfHeaders = file.U32(dwOptionalHeader + 60);
    const std::uint32_t dwImportDirectory = file.U32(dwOptionalHeader + 96 + 8);
    std::vector<CSection> sections;
    for (std::uint32_t i = 0; i < wSectionCount; ++i) {
        std::uint64_t header = std::uint64_t{dwOptionalHeader} + wSizeOfOptionalHeader + 40 * i;
        sections.push_back({file.U32(header + 12), file.U32(header + 8), file.U32(header + 16),
                            file.U32(header + 20), file.U32(header + 36)});
    }

    const std::uint64_t cbPage = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t cbImage = RoundUp(dwSizeOfImage, cbPage);
    // A PROT_NONE page on either side: whatever the system maps next to the
    // reservation, a copy that starts a page early or ends a page late fails.
    void* pHint =
        bAtImageBase ? reinterpret_cast<void*>(std::uintptr_t{dwImageBase} - cbPage) : nullptr;
    void* pReserved =
        mmap(pHint, cbPage + cbImage + cbPage, PROT_NONE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (bAtImageBase ? MAP_FIXED_NOREPLACE : 0),
             -1, 0);
    if (pReserved == MAP_FAILED)
        Fail("cannot reserve the image's range");
    auto* pBase = static_cast<std::uint8_t*>(pReserved) + cbPage;

    if (mmap(pBase, RoundUp(dwSizeOfHeaders, cbPage), PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
        MAP_FAILED)
        Fail("cannot map the headers");
    for (const CSection& section : sections) {
        std::uint64_t cbSection =
            RoundUp(section.m_dwVirtualSize > section.m_dwSizeOfRawData ? section.m_dwVirtualSize
                                                                        : section.m_dwSizeOfRawData,
                    cbPage);
        if (section.m_dwVirtualAddress % cbPage != 0 || section.m_dwVirtualAddress >= cbImage ||
            cbSection > cbImage - section.m_dwVirtualAddress)
            Fail("section outside the image");
        if (mmap(pBase + section.m_dwVirtualAddress, cbSection, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            Fail("cannot map a section");
        std::uint64_t cbRaw = section.m_dwSizeOfRawData;
        if (section.m_dwPointerToRawData > file.m_bytes.size() ||
            cbRaw > file.m_bytes.size() - section.m_dwPointerToRawData)
            Fail("section data outside the file");
        std::memcpy(pBase + section.m_dwVirtualAddress,
                    file.m_bytes.data() + section.m_dwPointerToRawData, cbRaw);
    }
    if (bPatchIat) {
        if (dwImportDirectory == 0 || dwImportDirectory + 20 > cbImage)
            Fail("no import directory to patch");
        std::uint32_t dwFirstThunk;
        std::memcpy(&dwFirstThunk, pBase + dwImportDirectory + 16, 4);
        if (dwFirstThunk == 0 || dwFirstThunk + 4 > cbImage)
            Fail("no import address table to patch");
        std::memcpy(pBase + dwFirstThunk, &dwIatValue, 4);
    }
    for (const CSection& section : sections) {
        std::uint64_t cbSection =
            RoundUp(section.m_dwVirtualSize > section.m_dwSizeOfRawData ? section.m_dwVirtualSize
                                                                        : section.m_dwSizeOfRawData,
                    cbPage);
        if (mprotect(pBase + section.m_dwVirtualAddress, cbSection,
                     ProtectionOf(section.m_dwCharacteristics)) != 0)
            Fail("cannot protect a section");
    }
    if (bSharedCopy && mmap(nullptr, RoundUp(file.m_bytes.size(), cbPage), PROT_READ, MAP_SHARED,
                            fd, 0) == MAP_FAILED)
        Fail("cannot map the shared copy");

    std::printf("base=0x%llx size=0x%llx\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pBase)),
                static_cast<unsigned long long>(cbImage));
    std::fflush(stdout);
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
