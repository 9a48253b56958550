#include "BrokenDirectoryImages.h"

#include "DirectoryImages.h"
#include "DirectoryLayout.h"

#include "image/WalkLimits.h"

using namespace startup_sample;
using namespace pe_layout;

namespace {
constexpr std::int32_t kLoads = 0;

// The sample with one directory moved to the buffer's end: make(rva) gives
// its bytes as built at rva, the buffer ends cbCut bytes before they do, and
// the directory starts dwOffset bytes into them.
template <typename MakeBytes>
ByteVector WithTail(int nDirectory, MakeBytes make, std::uint32_t dwSize, std::uint32_t cbCut = 0,
                    std::uint32_t dwOffset = 0) {
    const std::uint32_t dwRva = TailRva(make(kTailEnd - 0x1000).size(), cbCut);
    CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
    AddTailDirectory(builder, nDirectory, dwRva, make(dwRva), dwSize, dwOffset);
    return builder.Build();
}

// Bytes that hold no address of their own.
ByteVector WithTail(int nDirectory, const ByteVector& bytes, std::uint32_t dwSize,
                    std::uint32_t cbCut = 0) {
    return WithTail(
        nDirectory, [&bytes](std::uint32_t) { return bytes; }, dwSize, cbCut);
}

CDelayImportDirectory DelayAt(std::uint32_t dwRva) {
    return BuildDelayImportDirectory(DefaultDirectorySample().m_delayDlls, dwRva, kImageBase,
                                     DescriptorTerminator::Omitted);
}

ByteVector Delay(std::uint32_t cbCut) {
    const CDelayImportDirectory probe = DelayAt(0);
    return WithTail(
        kDelayImportDirectory, [](std::uint32_t dwRva) { return DelayAt(dwRva).m_bytes; }, 0x40,
        cbCut, probe.m_layout.m_dwDescriptorsRva);
}

void AddDelayCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"DelayDescriptorsUnterminatedToBufferEnd", kLoads, [] { return Delay(0); }});
    cases.push_back({"DelayDescriptorCutByBufferEnd", kLoads, [] { return Delay(12); }});
    cases.push_back({"DelayDescriptorsPastTheLimit", kLoads, [] {
                         CDirectorySample sample = DefaultDirectorySample();
                         sample.m_delayDlls.assign(walk_limits::kMaxDelayImportDescriptors + 1,
                                                   {"D.dll", {CImportFunction::ByName("F")}});
                         return BuildDirectoryImage(sample).Build();
                     }});
    cases.push_back({"DelayTablesAndNameRunIntoBufferEnd", kLoads, [] {
                         // Name, handle slot and both tables all point at the
                         // buffer's last bytes, which hold no zero.
                         auto make = [](std::uint32_t dwRva) {
                             ByteVector tail = U32Bytes({1, dwRva + 32, dwRva + 32, dwRva + 32,
                                                         dwRva + 32, dwRva + 36, 0, 0});
                             tail.resize(tail.size() + 12, 0x41);
                             return tail;
                         };
                         return WithTail(kDelayImportDirectory, make, 0x20);
                     }});
    cases.push_back({"DelayAddressesFarOutside", kLoads, [] {
                         ByteVector tail =
                             U32Bytes({0, 0xFFFFFFF0, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0, 0, 0});
                         tail.resize(64, 0);
                         return WithTail(kDelayImportDirectory, tail, 0x40);
                     }});
}

void AddBoundCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"BoundForwarderCountFFFFToBufferEnd", kLoads, [] {
                         CBoundImportDirectory tail = BuildBoundImportDirectory(
                             {{"A.dll", 1, {{"B.dll", 2, {}, std::nullopt}}, 0xFFFF}}, false);
                         return WithTail(kBoundImportDirectory, tail.m_bytes, 0x10);
                     }});
    cases.push_back({"BoundDescriptorsUnterminatedToBufferEnd", kLoads, [] {
                         ByteVector tail;
                         for (std::uint32_t i = 0; i < 8; ++i) {
                             PutU32(tail, 8 * i, 0x6553F100 + i);
                             PutU16(tail, 8 * i + 4, 0xFFFF); // a name far past the buffer
                         }
                         return WithTail(kBoundImportDirectory, tail, 0x40, 3);
                     }});
}

void AddTlsCases(std::vector<CBrokenImage>& cases) {
    for (std::uint32_t cbCut : {0u, 2u}) {
        cases.push_back(
            {cbCut == 0 ? "TlsCallbacksUnterminatedToBufferEnd" : "TlsCallbackCutByBufferEnd",
             kLoads, [cbCut] {
                 auto make = [](std::uint32_t dwRva) {
                     return BuildTlsDirectory({kImageBase + kTextRva, 0xFFFFFFFF, 1}, dwRva,
                                              kImageBase, false)
                         .m_bytes;
                 };
                 return WithTail(kTlsDirectory, make, tls_directory::kSize, cbCut);
             }});
    }
    cases.push_back({"TlsCallbacksPastTheLimit", kLoads, [] {
                         auto make = [](std::uint32_t dwRva) {
                             return BuildTlsDirectory(std::vector<std::uint32_t>(
                                                          walk_limits::kMaxTlsCallbacks + 1,
                                                          kImageBase + kTextRva),
                                                      dwRva, kImageBase)
                                 .m_bytes;
                         };
                         return WithTail(kTlsDirectory, make, tls_directory::kSize);
                     }});
    cases.push_back({"TlsDirectoryCutByBufferEnd", kLoads, [] {
                         auto make = [](std::uint32_t dwRva) {
                             ByteVector bytes = BuildTlsDirectory({}, dwRva, kImageBase).m_bytes;
                             bytes.resize(14);
                             return bytes;
                         };
                         return WithTail(kTlsDirectory, make, tls_directory::kSize);
                     }});
}

void AddDebugCases(std::vector<CBrokenImage>& cases) {
    cases.push_back(
        {"DebugSizeMax", kLoads, [] {
             CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
             return builder.SetDataDirectory(kDebugDirectory, kDebugRva, 0xFFFFFFFF).Build();
         }});
    cases.push_back({"DebugDataFarOutside", kLoads, [] {
                         ByteVector tail =
                             BuildDebugDirectory(
                                 {{debug_directory::kTypeCodeView, ByteVector(4, 0)}}, 0)
                                 .m_bytes;
                         PutU32(tail, debug_directory::kAddressOfRawData, 0xFFFFFFF0);
                         PutU32(tail, debug_directory::kSizeOfData, 0xFFFFFFFF);
                         return WithTail(kDebugDirectory, tail, 28);
                     }});
    for (std::uint32_t cbCut : {1u, 20u, 26u}) {
        // The record's path, its GUID or all but its signature past the end.
        cases.push_back(
            {"DebugCodeViewCut" + std::to_string(cbCut) + "BytesByBufferEnd", kLoads, [cbCut] {
                 auto make = [](std::uint32_t dwRva) {
                     return BuildDebugDirectory(
                                {{debug_directory::kTypeCodeView, RsdsRecord({}, 1, "a")}}, dwRva)
                         .m_bytes;
                 };
                 return WithTail(kDebugDirectory, make, debug_directory::kSize, cbCut);
             }});
    }
}

ByteVector LoadConfig(CLoadConfigSpec spec, std::uint32_t cbKeep) {
    auto make = [&spec, cbKeep](std::uint32_t dwRva) {
        ByteVector bytes = BuildLoadConfigDirectory(spec, dwRva, kImageBase).m_bytes;
        bytes.resize(std::min<std::size_t>(bytes.size(), cbKeep));
        return bytes;
    };
    return WithTail(kLoadConfigDirectory, make, load_config::kFullSize);
}

void AddLoadConfigCases(std::vector<CBrokenImage>& cases) {
    for (std::uint32_t dwSize : {0u, 3u, 8u, 0xFFFFFFFFu}) {
        cases.push_back({"LoadConfigSize" + std::to_string(dwSize), kLoads, [dwSize] {
                             CDirectorySample sample = DefaultDirectorySample();
                             sample.m_loadConfig.m_dwSize = dwSize;
                             return BuildDirectoryImage(sample).Build();
                         }});
    }
    cases.push_back({"LoadConfigCutByBufferEnd", kLoads,
                     [] { return LoadConfig(DefaultDirectorySample().m_loadConfig, 70); }});
    cases.push_back({"LoadConfigTableCountsMaxAtBufferEnd", kLoads, [] {
                         CLoadConfigSpec spec = DefaultDirectorySample().m_loadConfig;
                         spec.m_dwSehCount = 0xFFFFFFFF;
                         spec.m_dwGuardCount = 0xFFFFFFFF;
                         spec.m_dwGuardFlags = 0xF0000500; // 15 bytes behind each RVA
                         return LoadConfig(spec, 0x1000);
                     }});
    cases.push_back({"LoadConfigTableCountsMaxInImageOf4GiB", kLoads, [] {
                         // Zeros as far as the counts reach: both lists are cut by their limits.
                         CDirectorySample sample = DefaultDirectorySample();
                         sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
                         sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
                         return BuildDirectoryImage(sample).SetSizeOfImage(0xFFFFFFFF).Build();
                     }});
    cases.push_back({"LoadConfigAndBoundRefsInImageOf4GiB", kLoads, [] {
                         // Both tables and a descriptor's refs reach into the zero-filled
                         // pages together: what they list of those shares their budgets.
                         CDirectorySample sample = DefaultDirectorySample();
                         sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
                         sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
                         sample.m_loadConfig.m_dwGuardFlags = 0xF0000500;
                         sample.m_boundModules.at(0).m_wForwarderCount = 0xFFFF;
                         return BuildDirectoryImage(sample).SetSizeOfImage(0xFFFFFFFF).Build();
                     }});
}

void AddRichCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"RichWithoutEndMark", kLoads, [] {
                         CDirectorySample sample = DefaultDirectorySample();
                         sample.m_rich.m_bRichMark = false;
                         return BuildDirectoryImage(sample).Build();
                     }});
    cases.push_back({"RichMarkWithoutStartMark", kLoads, [] {
                         CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
                         return builder.PokeU32(0x80, 0).Build();
                     }});
    cases.push_back({"RichMarkAsItsKey", kLoads, [] {
                         // The key is "Rich" too, in the last word before the PE header.
                         CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
                         return builder.PokeU32(0xAC, rich::kRich).Build();
                     }});
    cases.push_back({"RichSearchBeyondItsCap", kLoads, [] {
                         // NT headers far behind the DOS header, the mark past the search's end.
                         CPeBuilder builder = BuildDirectoryImage(DefaultDirectorySample());
                         builder.SetLfanew(0x20000);
                         builder.PokeU32(0x1FFF0, rich::kRich);
                         return builder.Build();
                     }});
}
} // namespace

std::vector<CBrokenImage> BrokenDirectoryImages() {
    std::vector<CBrokenImage> cases;
    AddDelayCases(cases);
    AddBoundCases(cases);
    AddTlsCases(cases);
    AddDebugCases(cases);
    AddLoadConfigCases(cases);
    AddRichCases(cases);
    return cases;
}
