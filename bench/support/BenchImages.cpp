/*
 * Builds the PE images the benchmarks load, either as byte vectors made wholly by CPeBuilder or as
 * files too big for it. For a file, the builder makes the headers and any directories, and the
 * section data follows through WriteAt in pieces of up to 1 MiB. BigDllBuilder lays out the big
 * DLL for both BigDllImage and WriteBigDllFile, which differ in whether the code has bytes in the
 * file. Random content comes from a generator created anew in each function, so equal arguments
 * give equal images. The file writers throw on failure.
 */
#include "BenchImages.h"

#include "PeBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace pe_layout;

namespace {
constexpr std::uint32_t kPageSize = 0x1000;

// The same sequence on every run, so every run measures the same rows.
class CPseudoRandom {
public:
    // A xorshift step: each line folds a shifted copy of the state into itself. A state other than
    // zero never becomes zero.
    std::uint32_t Next() {
        m_dwState ^= m_dwState << 13;
        m_dwState ^= m_dwState >> 17;
        m_dwState ^= m_dwState << 5;
        return m_dwState;
    }

private:
    // Must not be zero, as zero shifted and XORed stays zero and every draw would be the same.
    std::uint32_t m_dwState = 0x2545F491;
};

// Takes one draw per byte and keeps its top 8 bits, so the caller's generator moves on by cb steps
// and later draws depend on cb.
ByteVector RandomBytes(std::size_t cb, CPseudoRandom& random) {
    ByteVector bytes(cb);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random.Next() >> 24);
    return bytes;
}

// An offset in a page where a whole DWORD still fits.
std::uint16_t RandomDwordOffset(CPseudoRandom& random) {
    // The modulus is 0xFFD, so the result runs from 0 to 0xFFC; a DWORD at 0xFFC ends with the
    // page's last byte.
    return static_cast<std::uint16_t>((random.Next() >> 8) % (kPageSize - 3));
}

// The first page boundary beyond the section's end. The + 1 moves even an empty section on to the
// next page: 0x1000 with extent 0 gives 0x2000. A section that fills its page exactly leaves one
// page free: 0x1000 with extent 0x1000 gives 0x3000.
std::uint32_t NextFreeRva(CPeBuilder& builder, std::size_t nSection) {
    const CSectionSpec& section = builder.Section(nSection);
    const std::uint64_t cbExtent =
        section.m_dwVirtualSize.value_or(static_cast<std::uint32_t>(section.m_data.size()));
    return static_cast<std::uint32_t>(
        AlignUp(section.m_dwVirtualAddress + cbExtent + 1, kPageSize));
}

// Writes all cb bytes or throws. pwrite takes its own offset and may write less than asked, so the
// loop goes on from where it stopped.
void WriteAt(int fd, const std::uint8_t* pData, std::size_t cb, std::uint64_t qwOffset,
             const std::string& strPath) {
    while (cb > 0) {
        ssize_t cbDone = ::pwrite(fd, pData, cb, static_cast<off_t>(qwOffset));
        if (cbDone < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since repeating a write that makes no progress could loop
        // forever.
        if (cbDone <= 0)
            throw std::system_error(errno, std::generic_category(), "pwrite " + strPath);
        pData += cbDone;
        cb -= static_cast<std::size_t>(cbDone);
        qwOffset += static_cast<std::uint64_t>(cbDone);
    }
}
} // namespace

ByteVector ExportImage(int nFunctions) {
    CExportSpec spec{.m_strModuleName = "bench.dll"};
    for (int i = 0; i < nFunctions; ++i)
        spec.m_functions.emplace_back(0x1000u + 0x10u * static_cast<std::uint32_t>(i));
    // The index is cast to 16 bits, so 65 536 functions, the last with index 65535, are the most
    // that keep distinct indices.
    for (int i = nFunctions - 1; i >= 0; --i)
        spec.m_names.push_back({"Function" + std::to_string(i), static_cast<std::uint16_t>(i)});
    CPeBuilder builder;
    builder.AddExportSection(0x1000, spec);
    return builder.Build();
}

ByteVector ImportImage(int nFunctions) {
    CImportDll dll{.m_strName = "bench.dll"};
    for (int i = 0; i < nFunctions; ++i)
        dll.m_functions.push_back(CImportFunction::ByName("Function" + std::to_string(i)));
    CPeBuilder builder;
    builder.AddImportSection(0x1000, {dll});
    return builder.Build();
}

ByteVector RelocationImage(int nEntries) {
    CPseudoRandom random;
    CPeBuilder builder;
    CSectionSpec data;
    data.m_strName = ".data";
    data.m_dwVirtualAddress = kPageSize;
    // Drawn before the offsets from the same generator; swapping the two would change both the
    // data and the rows.
    data.m_data = RandomBytes(kPageSize, random);
    builder.AddSection(std::move(data));
    CRelocationBlock block{.m_dwVirtualAddress = kPageSize};
    for (int i = 0; i < nEntries; ++i)
        block.m_entries.push_back(RelocationEntry(kRelocationHighLow, RandomDwordOffset(random)));
    // The data fills exactly the page at 0x1000, so the page at 0x2000 is the first one free.
    builder.AddRelocationSection(2 * kPageSize, {block});
    return builder.Build();
}

namespace {
// The directories of the shape, each in a section of its own behind the code
// section (section 0), which holds cbCode bytes in memory.
CPeBuilder BigDllBuilder(const CBigDllShape& shape, std::uint32_t cbCode) {
    CPseudoRandom random;
    CPeBuilder builder;
    if (shape.m_bPe32Plus)
        builder.SetPe32Plus().SetCharacteristics(kExecutableImage | kLargeAddressAware | kDll);
    else
        builder.SetCharacteristics(kExecutableImage | k32BitMachine | kDll);
    // Must match the image kind: a DIR64 entry patches an 8-byte address, a HIGHLOW entry a 4-byte
    // one.
    const std::uint16_t wRelocationType = shape.m_bPe32Plus ? kRelocationDir64 : kRelocationHighLow;

    CSectionSpec text;
    text.m_strName = ".text";
    text.m_dwVirtualAddress = kPageSize;
    // Only the size in memory is set here. WriteBigDllFile adds the raw offset and size later,
    // through Section(0), so this section must stay the first one added.
    text.m_dwVirtualSize = cbCode;
    text.m_dwCharacteristics = kSectionCode | kSectionExecute | kSectionRead;
    const std::size_t nText = builder.AddSection(std::move(text));

    CExportSpec exports{.m_strModuleName = "big.dll"};
    for (int i = 0; i < shape.m_nExports; ++i) {
        // Entry points lie 16 bytes apart from the start of the code. 65 535 exports reach RVA
        // 0x100FE0, so the code must be larger than 1 MiB to hold them.
        exports.m_functions.emplace_back(kPageSize + 0x10u * static_cast<std::uint32_t>(i));
        exports.m_names.push_back(
            {"BigFunction" + std::to_string(i), static_cast<std::uint16_t>(i)});
    }
    builder.AddExportSection(NextFreeRva(builder, nText), exports);

    std::vector<CImportDll> dlls;
    for (int d = 0; d < shape.m_nImportDlls; ++d) {
        CImportDll dll{.m_strName = "dep" + std::to_string(d) + ".dll"};
        for (int f = 0; f < shape.m_nImportsPerDll; ++f)
            dll.m_functions.push_back(
                CImportFunction::ByName("Dep" + std::to_string(d) + "Function" + std::to_string(f),
                                        static_cast<std::uint16_t>(f)));
        dlls.push_back(std::move(dll));
    }
    // SectionCount() - 1 is the section added last, so each directory lands behind the one before
    // and the addresses ascend in the order of the calls.
    builder.AddImportSection(NextFreeRva(builder, builder.SectionCount() - 1), dlls);

    std::vector<CRelocationBlock> blocks;
    for (int b = 0; b < shape.m_nRelocationBlocks; ++b) {
        // Block b covers page b of the code: block 0 is at 0x1000 and block 19999 at 0x4E20000.
        // cbCode must therefore span at least as many pages as there are blocks.
        CRelocationBlock block{.m_dwVirtualAddress =
                                   kPageSize + static_cast<std::uint32_t>(b) * kPageSize};
        // Collected before they become entries, so that sorting changes only their order, not the
        // draws. Equal offsets are kept.
        std::vector<std::uint16_t> offsets;
        for (int e = 0; e < shape.m_nEntriesPerBlock; ++e)
            offsets.push_back(RandomDwordOffset(random));
        if (shape.m_bSortedEntries)
            std::sort(offsets.begin(), offsets.end());
        for (std::uint16_t wOffset : offsets)
            block.m_entries.push_back(RelocationEntry(wRelocationType, wOffset));
        blocks.push_back(std::move(block));
    }
    builder.AddRelocationSection(NextFreeRva(builder, builder.SectionCount() - 1), blocks);
    return builder;
}
} // namespace

ByteVector BigDllImage(const CBigDllShape& shape) {
    // Code only in memory: the relocations and exports point into it, the file
    // holds none of it.
    return BigDllBuilder(shape, static_cast<std::uint32_t>(shape.m_nRelocationBlocks) * kPageSize)
        .Build();
}

std::uint64_t WriteBigDllFile(const std::string& strPath, const CBigDllShape& shape,
                              std::uint32_t cbCode) {
    // Whole pages, so that the size in memory and the raw size agree: 1 becomes 0x1000.
    cbCode = static_cast<std::uint32_t>(AlignUp(cbCode, kPageSize));
    CPeBuilder builder = BigDllBuilder(shape, cbCode);
    // The code's raw data follows all the others; the builder writes the rest
    // and this function the code, which is beyond what the builder holds.
    const std::uint32_t dwCodeOffset =
        static_cast<std::uint32_t>(AlignUp(builder.Layout().m_cbFile, kPageSize));
    // Set between Layout() and Build(): the offset comes from the size of everything else, and the
    // headers that Build() writes must already name it.
    builder.Section(0).m_dwPointerToRawData = dwCodeOffset;
    builder.Section(0).m_dwSizeOfRawData = cbCode;
    const ByteVector file = builder.Build();

    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + strPath);
    CPseudoRandom random;
    // One chunk is repeated through the whole code, so memory use stays at 1 MiB however large
    // cbCode is.
    const ByteVector chunk = RandomBytes(1u << 20, random);
    try {
        WriteAt(fd, file.data(), file.size(), 0, strPath);
        for (std::uint32_t dwDone = 0; dwDone < cbCode;) {
            const std::size_t cb = std::min<std::size_t>(chunk.size(), cbCode - dwDone);
            // Added in 64 bits, so that a large offset plus dwDone cannot wrap.
            WriteAt(fd, chunk.data(), cb, std::uint64_t{dwCodeOffset} + dwDone, strPath);
            dwDone += static_cast<std::uint32_t>(cb);
        }
    } catch (...) {
        ::close(fd);
        // The caller gets the original exception; a partly written file stays on disk.
        throw;
    }
    ::close(fd);
    return std::uint64_t{dwCodeOffset} + cbCode;
}

std::uint64_t WriteBenchDllFile(const std::string& strPath, bool bPe32Plus) {
    const CBigDllShape shape{.m_nExports = 40000,
                             .m_nImportDlls = 50,
                             .m_nImportsPerDll = 40,
                             .m_nRelocationBlocks = 20000,
                             .m_nEntriesPerBlock = 60,
                             .m_bSortedEntries = true,
                             .m_bPe32Plus = bPe32Plus};
    // 96 MiB are 24 576 pages, enough for the 20 000 relocation blocks at one page each.
    constexpr std::uint32_t kCodeBytes = 96u << 20;
    return WriteBigDllFile(strPath, shape, kCodeBytes);
}

std::uint64_t WriteLargeImageFile(const std::string& strPath, int nSections,
                                  std::uint32_t cbSection) {
    if (cbSection % kPageSize != 0)
        throw std::invalid_argument("section size must be whole pages");
    // The builder writes the headers only: the sections name their raw data
    // by offset and size, and hold none themselves.
    CPeBuilder builder;
    for (int i = 0; i < nSections; ++i) {
        char szName[16];
        std::snprintf(szName, sizeof szName, ".sec%02d", i);
        // Used as both RVA and file offset, so the sections follow each other without gaps in
        // memory and in the file. With 17 MiB sections, section 1 starts at 0x1101000.
        const std::uint32_t dwPlace = kPageSize + static_cast<std::uint32_t>(i) * cbSection;
        builder.AddSection(CSectionSpec{.m_strName = szName,
                                        .m_dwVirtualAddress = dwPlace,
                                        .m_dwVirtualSize = cbSection,
                                        .m_dwPointerToRawData = dwPlace,
                                        .m_dwSizeOfRawData = cbSection});
    }
    const ByteVector headers = builder.Build();

    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open " + strPath);
    CPseudoRandom random;
    const ByteVector chunk = RandomBytes(1u << 20, random);
    try {
        // The headers must fit in the first page, because the data written next starts at 0x1000
        // and would overwrite the rest.
        WriteAt(fd, headers.data(), headers.size(), 0, strPath);
        // Since the sections are contiguous, their data is written as one run. The product is
        // taken in 64 bits: 12 sections of 17 MiB give 204 MiB.
        const std::uint64_t cbData = std::uint64_t{cbSection} * static_cast<unsigned>(nSections);
        for (std::uint64_t qwDone = 0; qwDone < cbData; qwDone += chunk.size()) {
            const std::size_t cb =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), cbData - qwDone));
            WriteAt(fd, chunk.data(), cb, kPageSize + qwDone, strPath);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return kPageSize + std::uint64_t{cbSection} * static_cast<unsigned>(nSections);
}

ByteVector SparseImage(std::uint32_t cbData) {
    CPseudoRandom random;
    CPeBuilder builder;
    CSectionSpec data;
    data.m_strName = ".data";
    data.m_dwVirtualAddress = kPageSize;
    data.m_data = RandomBytes(cbData, random);
    builder.AddSection(std::move(data));
    // Overrides the header field alone: the image claims 3840 MiB while its only section holds
    // cbData bytes.
    builder.SetSizeOfImage(0xF0000000);
    return builder.Build();
}
