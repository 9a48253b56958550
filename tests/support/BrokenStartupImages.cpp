#include "BrokenStartupImages.h"

#include "StartupImages.h"
#include "StartupLayout.h"

#include "image/WalkLimits.h"

using namespace startup_sample;
using namespace pe_layout;

namespace {
constexpr std::int32_t kLoads = 0;

using Make = std::function<ByteVector()>;

// The sample with one directory moved to the tail, the buffer ending cbCut
// bytes before the directory's bytes do; dwOffset is where in them it starts.
ByteVector WithTail(int nDirectory, ByteVector bytes, std::uint32_t dwSize, std::uint32_t cbCut = 0,
                    std::uint32_t dwOffset = 0, CStartupSample sample = DefaultStartupSample()) {
    CPeBuilder builder = BuildStartupImage(sample);
    AddTailDirectory(builder, nDirectory, std::move(bytes), dwSize, cbCut);
    builder.SetDataDirectory(nDirectory, kTailRva + dwOffset, dwSize);
    return builder.Build();
}

ByteVector Delay(DescriptorTerminator terminator, std::uint32_t cbCut) {
    CDelayImportDirectory tail = BuildDelayImportDirectory(DefaultStartupSample().m_delayDlls,
                                                           kTailRva, kImageBase, terminator);
    const std::uint32_t dwOffset = tail.m_layout.m_dwDescriptorsRva - kTailRva;
    return WithTail(kDelayImportDirectory, std::move(tail.m_bytes), 0x40, cbCut, dwOffset);
}

void AddDelayCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"DelayDescriptorsUnterminatedToBufferEnd", kLoads,
                     [] { return Delay(DescriptorTerminator::Omitted, 0); }});
    cases.push_back({"DelayDescriptorCutByBufferEnd", kLoads,
                     [] { return Delay(DescriptorTerminator::Omitted, 12); }});
    cases.push_back({"DelayDescriptorsPastTheLimit", kLoads, [] {
                         CStartupSample sample = DefaultStartupSample();
                         sample.m_delayDlls.assign(walk_limits::kMaxDelayImportDescriptors + 1,
                                                   {"D.dll", {CImportFunction::ByName("F")}});
                         return BuildStartupImage(sample).Build();
                     }});
    cases.push_back({"DelayTablesAndNameRunIntoBufferEnd", kLoads, [] {
                         // Name, handle slot and both tables all point at the
                         // buffer's last bytes, which hold no zero.
                         ByteVector tail = U32Bytes({1, kTailRva + 32, kTailRva + 32, kTailRva + 32,
                                                     kTailRva + 32, kTailRva + 36, 0, 0});
                         const ByteVector run(12, 0x41);
                         tail.insert(tail.end(), run.begin(), run.end());
                         return WithTail(kDelayImportDirectory, std::move(tail), 0x20);
                     }});
    cases.push_back({"DelayAddressesFarOutside", kLoads, [] {
                         ByteVector tail =
                             U32Bytes({0, 0xFFFFFFF0, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0, 0, 0});
                         tail.resize(64, 0);
                         return WithTail(kDelayImportDirectory, std::move(tail), 0x40);
                     }});
}

void AddBoundCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"BoundForwarderCountFFFFToBufferEnd", kLoads, [] {
                         CBoundImportDirectory tail = BuildBoundImportDirectory(
                             {{"A.dll", 1, {{"B.dll", 2, {}, std::nullopt}}, 0xFFFF}}, false);
                         return WithTail(kBoundImportDirectory, std::move(tail.m_bytes), 0x10);
                     }});
    cases.push_back({"BoundDescriptorsUnterminatedToBufferEnd", kLoads, [] {
                         ByteVector tail;
                         for (std::uint32_t i = 0; i < 8; ++i) {
                             PutU32(tail, 8 * i, 0x6553F100 + i);
                             PutU16(tail, 8 * i + 4, 0xFFFF); // a name far past the buffer
                         }
                         return WithTail(kBoundImportDirectory, std::move(tail), 0x40, 3);
                     }});
}

void AddTlsCases(std::vector<CBrokenImage>& cases) {
    for (std::uint32_t cbCut : {0u, 2u}) {
        cases.push_back(
            {cbCut == 0 ? "TlsCallbacksUnterminatedToBufferEnd" : "TlsCallbackCutByBufferEnd",
             kLoads, [cbCut] {
                 CTlsDirectory tail = BuildTlsDirectory({kImageBase + kTextRva, 0xFFFFFFFF, 1},
                                                        kTailRva, kImageBase, false);
                 return WithTail(kTlsDirectory, std::move(tail.m_bytes), tls_directory::kSize,
                                 cbCut);
             }});
    }
    cases.push_back({"TlsCallbacksPastTheLimit", kLoads, [] {
                         CStartupSample sample = DefaultStartupSample();
                         sample.m_tlsCallbacks.assign(walk_limits::kMaxTlsCallbacks + 1,
                                                      kImageBase + kTextRva);
                         return BuildStartupImage(sample).Build();
                     }});
    cases.push_back({"TlsDirectoryCutByBufferEnd", kLoads, [] {
                         CTlsDirectory tail = BuildTlsDirectory({}, kTailRva, kImageBase);
                         tail.m_bytes.resize(14);
                         return WithTail(kTlsDirectory, std::move(tail.m_bytes),
                                         tls_directory::kSize);
                     }});
}

void AddDebugCases(std::vector<CBrokenImage>& cases) {
    cases.push_back(
        {"DebugSizeMax", kLoads, [] {
             CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
             return builder.SetDataDirectory(kDebugDirectory, kDebugRva, 0xFFFFFFFF).Build();
         }});
    cases.push_back({"DebugDataFarOutside", kLoads, [] {
                         CDebugDirectory tail = BuildDebugDirectory(
                             {{debug_directory::kTypeCodeView, ByteVector(4, 0)}}, kTailRva);
                         PutU32(tail.m_bytes, debug_directory::kAddressOfRawData, 0xFFFFFFF0);
                         PutU32(tail.m_bytes, debug_directory::kSizeOfData, 0xFFFFFFFF);
                         return WithTail(kDebugDirectory, std::move(tail.m_bytes), 28);
                     }});
    for (std::uint32_t cbCut : {1u, 20u, 26u}) {
        // The record's path, its GUID or all but its signature past the end.
        cases.push_back(
            {"DebugCodeViewCut" + std::to_string(cbCut) + "BytesByBufferEnd", kLoads, [cbCut] {
                 CDebugDirectory tail = BuildDebugDirectory(
                     {{debug_directory::kTypeCodeView, RsdsRecord({}, 1, "a")}}, kTailRva);
                 return WithTail(kDebugDirectory, std::move(tail.m_bytes), tail.m_dwEntriesSize,
                                 cbCut);
             }});
    }
}

ByteVector LoadConfig(CLoadConfigSpec spec, std::uint32_t cbKeep) {
    CLoadConfigDirectory tail = BuildLoadConfigDirectory(spec, kTailRva, kImageBase);
    tail.m_bytes.resize(std::min<std::size_t>(tail.m_bytes.size(), cbKeep));
    return WithTail(kLoadConfigDirectory, std::move(tail.m_bytes), load_config::kFullSize);
}

void AddLoadConfigCases(std::vector<CBrokenImage>& cases) {
    // Sizes below the 4-byte size field itself, just past the timestamp, and the largest possible.
    for (std::uint32_t dwSize : {0u, 3u, 8u, 0xFFFFFFFFu}) {
        cases.push_back({"LoadConfigSize" + std::to_string(dwSize), kLoads, [dwSize] {
                             CStartupSample sample = DefaultStartupSample();
                             sample.m_loadConfig.m_dwSize = dwSize;
                             return BuildStartupImage(sample).Build();
                         }});
    }
    // 70 bytes end in the middle of the SEH handler count, which takes bytes 68 to 71.
    cases.push_back({"LoadConfigCutByBufferEnd", kLoads,
                     [] { return LoadConfig(DefaultStartupSample().m_loadConfig, 70); }});
    cases.push_back({"LoadConfigTableCountsMaxAtBufferEnd", kLoads, [] {
                         CLoadConfigSpec spec = DefaultStartupSample().m_loadConfig;
                         spec.m_dwSehCount = 0xFFFFFFFF;
                         spec.m_dwGuardCount = 0xFFFFFFFF;
                         // An entry is then 4 + 15 = 19 bytes, so count times entry size overflows
                         // 32 bits.
                         spec.m_dwGuardFlags = 0xF0000500; // 15 bytes behind each RVA
                         return LoadConfig(spec, 0x1000);
                     }});
    cases.push_back({"LoadConfigTableCountsMaxInImageOf4GiB", kLoads, [] {
                         // Zeros as far as the counts reach: both lists are cut by their limits.
                         CStartupSample sample = DefaultStartupSample();
                         // An image of this size has room for 1073741823 entries of 4 bytes, so
                         // checking against the image's size alone would hardly shorten the walk.
                         // Only the header's size field grows, not the sample's data.
                         sample.m_loadConfig.m_dwSehCount = 0xFFFFFFFF;
                         sample.m_loadConfig.m_dwGuardCount = 0xFFFFFFFF;
                         return BuildStartupImage(sample).SetSizeOfImage(0xFFFFFFFF).Build();
                     }});
}

void AddRichCases(std::vector<CBrokenImage>& cases) {
    cases.push_back({"RichWithoutEndMark", kLoads, [] {
                         CStartupSample sample = DefaultStartupSample();
                         sample.m_rich.m_bRichMark = false;
                         return BuildStartupImage(sample).Build();
                     }});
    cases.push_back({"RichMarkWithoutStartMark", kLoads, [] {
                         CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
                         // The end mark and its key stay, so a search back for the start mark
                         // finds none and must stop by itself.
                         return builder.PokeU32(0x80, 0).Build();
                     }});
    cases.push_back({"RichMarkAsItsKey", kLoads, [] {
                         // The key is "Rich" too, in the last word before the PE header.
                         CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
                         // Going back from the PE header, this word is met before the real mark,
                         // and the word after it, taken as its key, would be the PE signature.
                         return builder.PokeU32(0xAC, rich::kRich).Build();
                     }});
    cases.push_back({"RichSearchBeyondItsCap", kLoads, [] {
                         // NT headers far behind the DOS header, the mark past the search's end.
                         CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
                         builder.SetLfanew(0x20000);
                         // The mark lies 16 bytes before the moved headers.
                         builder.PokeU32(0x1FFF0, rich::kRich);
                         return builder.Build();
                     }});
}
} // namespace

// The order of the calls is the order of the cases in the table.
std::vector<CBrokenImage> BrokenStartupImages() {
    std::vector<CBrokenImage> cases;
    AddDelayCases(cases);
    AddBoundCases(cases);
    AddTlsCases(cases);
    AddDebugCases(cases);
    AddLoadConfigCases(cases);
    AddRichCases(cases);
    return cases;
}
