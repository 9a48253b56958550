#include "DirectoryImages.h"

#include "DirectoryLayout.h"
#include "DirectorySection.h"

using namespace startup_sample;
using namespace pe_layout;

CDirectorySample DefaultDirectorySample() {
    CDirectorySample sample;
    sample.m_delayDlls = {
        {"USER32.dll",
         {CImportFunction::ByName("MessageBoxA", 0x283), CImportFunction::ByOrdinal(0x10)},
         true,
         0},
        {"OLDSTYLE.dll", {CImportFunction::ByName("Legacy", 7)}, false, 0x6553F100},
    };
    sample.m_tlsCallbacks = {kImageBase + kTextRva, kImageBase + kTextRva + 0x20};
    const GuidBytes guid = {0x71, 0x94, 0xB8, 0xF8, 0x05, 0x14, 0x19, 0x5D,
                            0x02, 0xB8, 0xF7, 0x2B, 0x53, 0xFD, 0x58, 0x7E};
    sample.m_debugEntries = {
        {debug_directory::kTypeCodeView, RsdsRecord(guid, 3, "C:\\build\\sample.pdb"), true,
         0x6553F100},
        {debug_directory::kTypePogo, ByteVector{'P', 'G', 'U', 0, 1, 2, 3, 4}, true, 0},
        {debug_directory::kTypeRepro, ByteVector{}, false, 0},
    };
    sample.m_loadConfig.m_dwSize = load_config::kFullSize;
    sample.m_loadConfig.m_sehHandlers = {kTextRva + 0x40, kTextRva + 0x60};
    sample.m_loadConfig.m_guardFunctions = {{kTextRva, 0}, {kTextRva + 0x20, 1}, {0x1F000, 2}};
    sample.m_loadConfig.m_dwGuardFlags = 0x10000500; // instrumented, table present, 1 byte of flags
    sample.m_boundModules = {
        {"KERNEL32.dll", 0x6553F100, {{"NTDLL.DLL", 0x6553F200, {}, std::nullopt}}, std::nullopt},
        {"USER32.dll", 0x6553F300, {}, std::nullopt},
    };
    sample.m_rich.m_tools = {{0x0104, 30159, 12}, {0x0105, 30159, 3}, {0x0102, 30795, 1}};
    return sample;
}

CPeBuilder BuildDirectoryImage(const CDirectorySample& sample, CDirectorySampleLayout* pLayout) {
    CDirectorySampleLayout layout;
    CPeBuilder builder;
    builder.SetImageBase(kImageBase);
    builder.AddSection({.m_strName = ".text",
                        .m_dwVirtualAddress = kTextRva,
                        .m_data = ByteVector(0x80, 0xC3),
                        .m_dwCharacteristics = kSectionCode | kSectionExecute | kSectionRead});
    CTlsDirectory tls = BuildTlsDirectory(sample.m_tlsCallbacks, kTlsRva, kImageBase);
    layout.m_tls = tls.m_layout;
    AddDirectorySection(builder, kTlsDirectory, kTlsRva, std::move(tls.m_bytes),
                        tls_directory::kSize, ".tls");
    layout.m_debug = BuildDebugDirectory(sample.m_debugEntries, kDebugRva);
    AddDirectorySection(builder, kDebugDirectory, kDebugRva, layout.m_debug.m_bytes,
                        layout.m_debug.m_dwEntriesSize, ".debug");
    CLoadConfigDirectory loadConfig =
        BuildLoadConfigDirectory(sample.m_loadConfig, kLoadConfigRva, kImageBase);
    layout.m_loadConfig = loadConfig.m_layout;
    AddDirectorySection(builder, kLoadConfigDirectory, kLoadConfigRva,
                        std::move(loadConfig.m_bytes), load_config::kFullSize, ".lcfg");
    layout.m_bound = BuildBoundImportDirectory(sample.m_boundModules);
    AddDirectorySection(builder, kBoundImportDirectory, kBoundRva, layout.m_bound.m_bytes,
                        layout.m_bound.m_dwSize, ".bound");
    CDelayImportDirectory delay =
        BuildDelayImportDirectory(sample.m_delayDlls, kDelayRva, kImageBase);
    layout.m_delay = delay.m_layout;
    AddDirectorySection(builder, kDelayImportDirectory, kDelayRva, std::move(delay.m_bytes),
                        delay.m_layout.m_dwDescriptorsSize, ".didat");
    if (!sample.m_rich.m_tools.empty())
        AddRichSignature(builder, sample.m_rich);
    if (pLayout != nullptr)
        *pLayout = std::move(layout);
    return builder;
}

std::uint32_t TailRva(std::size_t cbBytes, std::uint32_t cbCut) {
    return kTailEnd - static_cast<std::uint32_t>(cbBytes - cbCut);
}

void AddTailDirectory(CPeBuilder& builder, int nDirectory, std::uint32_t dwRva, ByteVector bytes,
                      std::uint32_t dwDirectorySize, std::uint32_t dwOffset) {
    AddDirectorySection(builder, nDirectory, dwRva, std::move(bytes), dwDirectorySize, ".tail");
    builder.SetDataDirectory(nDirectory, dwRva + dwOffset, dwDirectorySize);
    builder.SetSizeOfImage(kTailEnd);
}
