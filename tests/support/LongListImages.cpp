/*
 * Composes a DLL image from a code section and up to three more, each added when its count is
 * above zero. dwNextRva carries the next free page from one section to the next, so that they do
 * not overlap and a part left out takes no address space. Handlers, exports and relocation blocks
 * are all placed relative to the code section, which is why its size is settled first.
 */
#include "LongListImages.h"

#include "DirectoryLayout.h"
#include "DirectorySection.h"
#include "LoadConfigBuilder.h"
#include "PeBuilder.h"

#include <algorithm>
#include <string>

namespace {
constexpr std::uint32_t kImageBase = 0x10000000;
constexpr std::uint32_t kPageSize = 0x1000;
constexpr std::uint32_t kCodeRva = 0x1000;

// Rounds up by integer division, so the alignment must not be 0: 0x2345 becomes 0x3000 for a page.
// 32-bit arguments pick this overload over the 64-bit one in LittleEndian.h.
std::uint32_t AlignUp(std::uint32_t dwValue, std::uint32_t dwAlignment) {
    return (dwValue + dwAlignment - 1) / dwAlignment * dwAlignment;
}
} // namespace

ByteVector LongListImage(const CLongListShape& shape) {
    // The code is only in memory: a page for each relocation block, and at least one.
    const std::uint32_t cbCode =
        std::max<std::uint32_t>(1, static_cast<std::uint32_t>(shape.m_nRelocationBlocks)) *
        kPageSize;
    CPeBuilder builder;
    builder.SetImageBase(kImageBase);
    builder.SetCharacteristics(0x2102); // executable, 32-bit machine, DLL
    builder.AddSection({.m_strName = ".text",
                        .m_dwVirtualAddress = kCodeRva,
                        .m_dwVirtualSize = cbCode,
                        .m_data = ByteVector(0x10, 0xC3),
                        .m_dwCharacteristics = pe_layout::kSectionCode |
                                               pe_layout::kSectionExecute |
                                               pe_layout::kSectionRead});
    // Three relocation blocks make cbCode 0x3000, so the code covers 0x1000 to 0x3FFF and the next
    // section starts at 0x4000.
    std::uint32_t dwNextRva = kCodeRva + cbCode;

    if (shape.m_nSehHandlers > 0) {
        CLoadConfigSpec spec;
        // Handlers are 16 bytes apart and wrap at the end of the code: with a single page, handler
        // 256 is at 0x1000 again, so long lists repeat RVAs. The exports below do the same.
        for (int i = 0; i < shape.m_nSehHandlers; ++i)
            spec.m_sehHandlers.push_back(kCodeRva + static_cast<std::uint32_t>(i) * 0x10 % cbCode);
        CLoadConfigDirectory directory = BuildLoadConfigDirectory(spec, dwNextRva, kImageBase);
        const auto cbBytes = static_cast<std::uint32_t>(directory.m_bytes.size());
        AddDirectorySection(builder, pe_layout::kLoadConfigDirectory, dwNextRva,
                            std::move(directory.m_bytes), pe_layout::load_config::kFullSize,
                            ".lcfg");
        dwNextRva = AlignUp(dwNextRva + cbBytes, kPageSize);
    }

    if (shape.m_nExports > 0) {
        CExportSpec spec;
        spec.m_strModuleName = "long.dll";
        for (int i = 0; i < shape.m_nExports; ++i) {
            spec.m_functions.emplace_back(kCodeRva + static_cast<std::uint32_t>(i) * 0x10 % cbCode);
            spec.m_names.push_back({"Function" + std::to_string(i), static_cast<std::uint16_t>(i)});
        }
        const CExportLayout layout = builder.AddExportSection(dwNextRva, spec);
        dwNextRva = AlignUp(dwNextRva + layout.m_dwSize, kPageSize);
    }

    if (shape.m_nRelocationBlocks > 0) {
        std::vector<CRelocationBlock> blocks;
        blocks.reserve(static_cast<std::size_t>(shape.m_nRelocationBlocks));
        for (int i = 0; i < shape.m_nRelocationBlocks; ++i) {
            CRelocationBlock block;
            block.m_dwVirtualAddress = kCodeRva + static_cast<std::uint32_t>(i) * kPageSize;
            // Steps of 8 give 512 different offsets in a page; entry 512 would start again at 0.
            for (int j = 0; j < shape.m_nEntriesPerBlock; ++j)
                block.m_entries.push_back(RelocationEntry(
                    kRelocationHighLow,
                    static_cast<std::uint16_t>(static_cast<std::uint32_t>(j) * 8 % kPageSize)));
            blocks.push_back(std::move(block));
        }
        builder.AddRelocationSection(dwNextRva, blocks);
    }
    return builder.Build();
}
