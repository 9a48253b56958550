#include "BrokenImages.h"

#include "BrokenDirectoryImages.h"
#include "BrokenResourceImages.h"
#include "MappedImages.h"
#include "Pe32PlusImages.h"
#include "PeBuilder.h"

#include "image/WalkLimits.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

using namespace pe_layout;

namespace {
// Where the sample image keeps its sections. The tail section, when a case
// adds one, is the image's last: the buffer ends with its data, or inside it.
// The buffer covers whole pages, so the tail ends on a page boundary, kTailEnd.
constexpr std::uint32_t kTextRva = 0x1000;
constexpr std::uint32_t kImportRva = 0x2000;
constexpr std::uint32_t kExportRva = 0x3000;
constexpr std::uint32_t kRelocationRva = 0x4000;
constexpr std::uint32_t kTailEnd = 0x7000;

constexpr std::int32_t kLoads = 0;
constexpr std::int32_t kRefused = -2;

std::vector<CImportDll> SampleImports() {
    return {{"KERNEL32.dll",
             {CImportFunction::ByName("GetProcAddress", 0x1A2),
              CImportFunction::ByName("ExitProcess", 0x11B), CImportFunction::ByOrdinal(0x10)}},
            {"USER32.dll", {CImportFunction::ByName("MessageBoxA", 0x1F4)}}};
}

CExportSpec SampleExports() {
    CExportSpec spec;
    spec.m_strModuleName = "sample.dll";
    spec.m_functions = {0x1000, 0x1004, 0x1008};
    spec.m_names = {{"Alpha", 0}, {"Gamma", 2}};
    return spec;
}

std::vector<CRelocationBlock> SampleRelocations() {
    return {{kTextRva,
             {RelocationEntry(kRelocationHighLow, 0), RelocationEntry(kRelocationHighLow, 4),
              RelocationEntry(kRelocationAbsolute, 0)}}};
}

void AddText(CPeBuilder& builder) {
    builder.AddSection({.m_strName = ".text",
                        .m_dwVirtualAddress = kTextRva,
                        .m_data = U32Bytes({0x00401010, 0x00402020, 0x00403030, 0xDEADBEEF}),
                        .m_dwCharacteristics = kSectionCode | kSectionExecute | kSectionRead});
}

// Sections 0 to 3: .text, .idata, .edata, .reloc.
CPeBuilder SampleImage() {
    CPeBuilder builder;
    AddText(builder);
    builder.AddImportSection(kImportRva, SampleImports());
    builder.AddExportSection(kExportRva, SampleExports());
    builder.AddRelocationSection(kRelocationRva, SampleRelocations());
    return builder;
}

// Where a tail starts whose first cbInside bytes end the buffer.
std::uint32_t TailRva(std::size_t cbInside) {
    return kTailEnd - static_cast<std::uint32_t>(cbInside);
}

// Adds the tail section and ends the image cbCut bytes before the end of its data.
void AddTail(CPeBuilder& builder, ByteVector data, std::uint32_t cbCut = 0) {
    const std::uint32_t dwTail = TailRva(data.size() - cbCut);
    builder.AddSection(
        {.m_strName = ".tail", .m_dwVirtualAddress = dwTail, .m_data = std::move(data)});
    builder.SetSizeOfImage(kTailEnd);
}

// A directory section that add() places at an RVA, moved so that the buffer
// ends where end(layout) says, within a page: the first call learns how far
// into the section that is.
template <typename Add, typename End> auto AddEndingAt(CPeBuilder& builder, Add add, End end) {
    constexpr std::uint32_t kProbeRva = kTailEnd - 0x1000;
    CPeBuilder probe = builder;
    const std::uint32_t cbInside = end(add(probe, kProbeRva)) - kProbeRva;
    builder.SetSizeOfImage(kTailEnd);
    return add(builder, TailRva(cbInside));
}

// A section at kSharedRva of cDescriptors descriptors of cbDescriptor bytes
// for directory nDirectory, each written by put(bytes, at, name, thunks) to
// name one DLL name and one array of 0xFFFF thunks by ordinal.
template <typename Put>
ByteVector SharedThunksImage(int nDirectory, std::uint32_t cDescriptors, std::uint32_t cbDescriptor,
                             Put put) {
    constexpr std::uint32_t kSharedRva = 0x10000;
    constexpr std::uint32_t kThunks = 0xFFFF;
    const std::uint32_t dwName = (cDescriptors + 1) * cbDescriptor;
    const std::uint32_t dwThunks = dwName + 8;
    ByteVector bytes(dwThunks + (kThunks + 1) * 4);
    for (std::uint32_t i = 0; i < cDescriptors; ++i)
        put(bytes, i * cbDescriptor, kSharedRva + dwName, kSharedRva + dwThunks);
    const std::string strName = "D.dll";
    for (std::size_t i = 0; i < strName.size(); ++i)
        bytes[dwName + i] = static_cast<std::uint8_t>(strName[i]);
    for (std::uint32_t i = 0; i < kThunks; ++i)
        PutU32(bytes, dwThunks + 4 * i, 0x80000001);
    CPeBuilder builder;
    AddText(builder);
    builder.AddSection({.m_strName = ".shared", .m_dwVirtualAddress = kSharedRva, .m_data = bytes});
    builder.SetDataDirectory(nDirectory, kSharedRva, (cDescriptors + 1) * cbDescriptor);
    return builder.Build();
}

// A section at kLongNameRva for directory nDirectory: cDescriptors
// descriptors of cbDescriptor bytes, each written by put(bytes, at, name,
// record, thunks), then one hint/name record whose name is 4 KiB long (name
// is its text, record the record), then an array of cThunks entries all
// naming that record: one long name for every DLL and every thunk.
constexpr std::uint32_t kLongNameRva = 0x10000;
constexpr std::uint32_t kLongNameBytes = 0x1000;
template <typename Put>
ByteVector LongNameImage(int nDirectory, std::uint32_t cDescriptors, std::uint32_t cbDescriptor,
                         std::uint32_t cThunks, Put put) {
    const std::uint32_t dwRecord = (cDescriptors + 1) * cbDescriptor;
    const std::uint32_t dwThunks = dwRecord + 2 + kLongNameBytes + 2;
    ByteVector bytes(dwThunks + (cThunks + 1) * 4);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(dwRecord) + 2, kLongNameBytes, 'n');
    for (std::uint32_t i = 0; i < cThunks; ++i)
        PutU32(bytes, dwThunks + 4 * i, kLongNameRva + dwRecord);
    for (std::uint32_t i = 0; i < cDescriptors; ++i)
        put(bytes, i * cbDescriptor, kLongNameRva + dwRecord + 2, kLongNameRva + dwRecord,
            kLongNameRva + dwThunks);
    CPeBuilder builder;
    AddText(builder);
    builder.AddSection(
        {.m_strName = ".names", .m_dwVirtualAddress = kLongNameRva, .m_data = bytes});
    builder.SetDataDirectory(nDirectory, kLongNameRva, (cDescriptors + 1) * cbDescriptor);
    return builder.Build();
}

// Import descriptors whose DLL name and both arrays name the long name.
ByteVector ImportLongNameImage(std::uint32_t cDescriptors, std::uint32_t cThunks) {
    return LongNameImage(kImportDirectory, cDescriptors, 20, cThunks,
                         [](ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwName,
                            std::uint32_t, std::uint32_t dwThunks) {
                             PutU32(bytes, dwAt, dwThunks);
                             PutU32(bytes, dwAt + 12, dwName);
                             PutU32(bytes, dwAt + 16, dwThunks);
                         });
}

// Writes a u32 at an RVA of a section's raw data. Only once every section is
// added: another section can move the raw data of all of them.
void PokeRva(CPeBuilder& builder, std::size_t nSection, std::uint32_t dwRva,
             std::uint32_t dwValue) {
    const CPeLayout layout = builder.Layout();
    builder.PokeU32(layout.m_rawDataOffsets.at(nSection) +
                        (dwRva - builder.Section(nSection).m_dwVirtualAddress),
                    dwValue);
}

ByteVector TextBytes(const std::string& strText) {
    return ByteVector(strText.begin(), strText.end());
}

ByteVector Filled(std::size_t cb, std::uint8_t value) {
    return ByteVector(cb, value);
}

std::string Hex(std::uint32_t dwValue) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "%X", dwValue);
    return szText;
}

class CTable {
public:
    void Add(std::string strName, std::int32_t nLoad, std::function<ByteVector()> fnMake) {
        m_vecImages.push_back({std::move(strName), nLoad, std::move(fnMake)});
    }
    std::vector<CBrokenImage> Take() { return std::move(m_vecImages); }

private:
    std::vector<CBrokenImage> m_vecImages;
};

// --- DOS header and e_lfanew --------------------------------------------------

void AddDosHeaderCases(CTable& table) {
    table.Add("OnlyDosSignature", kRefused, [] { return ByteVector{'M', 'Z'}; });
    table.Add("DosHeaderCutShort", kRefused,
              [] { return CPeBuilder().Truncate(kDosHeaderSize - 1).Build(); });
    table.Add("DosSignatureZM", kRefused, [] { return CPeBuilder().SetDosMagic(0x4D5A).Build(); });
    table.Add("DosHeaderOnly", kRefused,
              [] { return CPeBuilder().Truncate(kDosHeaderSize).Build(); });
    table.Add("LfanewMinusOne", kRefused, [] { return CPeBuilder().SetLfanew(-1).Build(); });
    table.Add("LfanewMostNegative", kRefused,
              [] { return CPeBuilder().SetLfanew(INT_MIN).Build(); });
    table.Add("LfanewHuge", kRefused, [] { return CPeBuilder().SetLfanew(INT_MAX).Build(); });
    table.Add("NoNtSignature", kRefused,
              [] { return SampleImage().SetNtSignature(0x00004551).Build(); });

    // The signature itself in the file's last bytes, the headers behind it missing.
    for (std::uint32_t cbLeft : {3u, 4u}) {
        table.Add("LfanewAtLast" + std::to_string(cbLeft) + "Bytes", kRefused, [cbLeft] {
            ByteVector bytes = SampleImage().Build();
            const auto cbFile = static_cast<std::uint32_t>(bytes.size());
            PutU32(bytes, kLfanewOffset, cbFile - cbLeft);
            const ByteVector signature{'P', 'E', 0, 0};
            PutBytes(bytes, cbFile - cbLeft,
                     ByteVector(signature.begin(),
                                signature.begin() + static_cast<std::ptrdiff_t>(cbLeft)));
            return bytes;
        });
    }
}

// --- section count, SizeOfImage, SizeOfHeaders --------------------------------

void AddHeaderFieldCases(CTable& table) {
    table.Add("NumberOfSectionsZero", kLoads,
              [] { return SampleImage().SetNumberOfSections(0).Build(); });
    // The table runs over the sections' raw data, which read as headers
    // whose own raw data lie past the file's end.
    table.Add("NumberOfSections65535TableBeyondFile", kRefused,
              [] { return SampleImage().SetNumberOfSections(0xFFFF).Build(); });
    table.Add("NumberOfSections65535TableInFile", kLoads, [] {
        // The whole table in the file: four real headers, then zeros, with
        // the sections' data behind the table. No section holds the exported
        // functions or the patched pages, so finding their file offsets
        // examines every header; a walk over all of them for each of 200 000
        // rows would take minutes.
        constexpr std::uint32_t kPastTable = 0x290000;
        CPeBuilder builder;
        builder.AddSection({.m_strName = ".text",
                            .m_dwVirtualAddress = kPastTable,
                            .m_data = U32Bytes({0x00401010, 0x00402020}),
                            .m_dwPointerToRawData = kPastTable});
        builder.AddImportSection(kPastTable + 0x1000, SampleImports());
        builder.Section(1).m_dwPointerToRawData = kPastTable + 0x1000;
        CExportSpec spec = SampleExports();
        spec.m_functions.clear();
        for (std::uint32_t i = 0; i < walk_limits::kMaxExportFunctions; ++i)
            spec.m_functions.push_back(0x0F000000 + i);
        builder.AddExportSection(kPastTable + 0x2000, spec);
        builder.Section(2).m_dwPointerToRawData = kPastTable + 0x2000;
        // And relocation entries by the hundred thousand that patch pages of no section.
        std::vector<CRelocationBlock> blocks;
        for (std::uint32_t i = 0; i < 4; ++i)
            blocks.push_back(
                {0x0E000000 + i * 0x1000,
                 std::vector<std::uint16_t>(0x7FF0, RelocationEntry(kRelocationHighLow, 8))});
        builder.AddRelocationSection(kPastTable + 0x50000, blocks);
        builder.Section(3).m_dwPointerToRawData = kPastTable + 0x50000;
        return builder.SetNumberOfSections(0xFFFF).SetSizeOfImage(kPastTable + 0x100000).Build();
    });

    table.Add("SizeOfImageMax", kLoads,
              [] { return SampleImage().SetSizeOfImage(0xFFFFFFFF).Build(); });
    table.Add("SizeOfImageZero", kRefused, [] { return SampleImage().SetSizeOfImage(0).Build(); });
    // The buffer covers whole pages, the headers with them.
    table.Add("SizeOfImageSmallerThanHeaders", kLoads,
              [] { return SampleImage().SetSizeOfImage(0x100).Build(); });
    table.Add("SizeOfImageEndsInsideImports", kLoads,
              [] { return SampleImage().SetSizeOfImage(kImportRva + 0x10).Build(); });

    table.Add("SizeOfHeadersMax", kLoads,
              [] { return SampleImage().SetSizeOfHeaders(0xFFFFFFFF).Build(); });
    table.Add("SizeOfHeadersZero", kLoads,
              [] { return SampleImage().SetSizeOfHeaders(0).Build(); });
    table.Add("SizeOfHeadersPastEndOfFile", kLoads, [] {
        CPeBuilder builder = SampleImage();
        const auto cbFile = static_cast<std::uint32_t>(builder.Layout().m_cbFile);
        return builder.SetSizeOfHeaders(cbFile + 0x1000).Build();
    });
}

// --- sections over each other, over the headers, past the file ------------------

// A section at RVA 0 whose data is a DOS header naming NT headers in the
// tail, and the tail holding what lies there.
ByteVector MovedNtHeaders(ByteVector tail) {
    CPeBuilder builder = SampleImage();
    ByteVector dos(kDosHeaderSize, 0);
    PutU16(dos, 0, kDosMagic);
    PutU32(dos, kLfanewOffset, TailRva(tail.size()));
    builder.AddSection({.m_strName = ".dos", .m_dwVirtualAddress = 0, .m_data = std::move(dos)});
    AddTail(builder, std::move(tail));
    return builder.Build();
}

void AddSectionPlacementCases(CTable& table) {
    table.Add("SectionsAtTheSameAddress", kLoads, [] {
        CPeBuilder builder = SampleImage();
        builder.AddSection(
            {.m_strName = ".dup", .m_dwVirtualAddress = kImportRva, .m_data = Filled(0x100, 0xFF)});
        return builder.Build();
    });
    table.Add("SectionsOverlappingEachOther", kLoads, [] {
        // .text claims the import section's range as well; the first one wins.
        CPeBuilder builder = SampleImage();
        builder.Section(0).m_dwVirtualSize = 0x2800;
        return builder.Build();
    });
    table.Add("SectionOverTheHeaders", kLoads, [] {
        // Overwrites the data directories and the section table in memory.
        CPeBuilder builder = SampleImage();
        builder.AddSection(
            {.m_strName = ".hdr", .m_dwVirtualAddress = 0x100, .m_data = Filled(0x100, 0xFF)});
        return builder.Build();
    });
    table.Add("SectionRawDataIsTheHeaders", kLoads, [] {
        CPeBuilder builder = SampleImage();
        builder.AddSection({.m_strName = ".raw",
                            .m_dwVirtualAddress = 0x5000,
                            .m_dwVirtualSize = 0x400,
                            .m_dwPointerToRawData = 1,
                            .m_dwSizeOfRawData = 0x400});
        return builder.Build();
    });
    table.Add("NtHeadersMovedToBufferEnd", kLoads, [] {
        // In memory the NT headers lie in the buffer's last 100 bytes, so the
        // optional header is cut and its directories and the section table lie past the end.
        ByteVector tail = Filled(100, 0xFF);
        PutU32(tail, 0, kNtSignature);
        return MovedNtHeaders(std::move(tail));
    });
    table.Add("SectionTableCrossesBufferEnd", kLoads, [] {
        // Whole headers, but the section table crosses the buffer's end.
        ByteVector tail(4 + kFileHeaderSize + kOptionalHeaderSize + 60, 0);
        PutU32(tail, 0, kNtSignature);
        PutU16(tail, 4 + file_header::kMachine, kMachineI386);
        PutU16(tail, 4 + file_header::kNumberOfSections, 4);
        const std::uint32_t dwOpt = 4 + kFileHeaderSize;
        PutU16(tail, dwOpt + optional_header::kMagic, kMagicPe32);
        PutU32(tail, dwOpt + optional_header::kSectionAlignment, 0x7FFFFFFF);
        PutU32(tail, dwOpt + optional_header::kSizeOfImage, 0xFFFFFFFF);
        PutU32(tail, dwOpt + optional_header::kDataDirectory + 8 * kImportDirectory, kImportRva);
        const std::uint32_t dwTable = dwOpt + kOptionalHeaderSize;
        PutBytes(tail, dwTable, TextBytes(".fake"));
        PutU32(tail, dwTable + section_header::kVirtualSize, 0x1000);
        PutU32(tail, dwTable + section_header::kVirtualAddress, kTextRva);
        PutU32(tail, dwTable + section_header::kPointerToRawData, 0x400);
        PutBytes(tail, dwTable + 40, TextBytes(".cut"));
        PutU32(tail, dwTable + 40 + section_header::kVirtualAddress, kImportRva);
        return MovedNtHeaders(std::move(tail));
    });
    table.Add("NtHeadersMovedToLast3BytesOfBuffer", kRefused, [] {
        return MovedNtHeaders(ByteVector{'P', 'E', 0});
    });

    table.Add("RawDataPastEndOfFile", kRefused, [] {
        CPeBuilder builder = SampleImage();
        builder.Section(3).m_dwSizeOfRawData = 0x10000;
        return builder.Build();
    });
    table.Add("PointerToRawDataMax", kRefused, [] {
        CPeBuilder builder = SampleImage();
        builder.Section(3).m_dwPointerToRawData = 0xFFFFFFFF;
        return builder.Build();
    });
    table.Add("SizeOfRawDataMax", kRefused, [] {
        CPeBuilder builder = SampleImage();
        builder.Section(3).m_dwSizeOfRawData = 0xFFFFFFFF;
        return builder.Build();
    });
}

// --- imports ---------------------------------------------------------------------

void AddImportCases(CTable& table) {
    for (std::uint32_t cbCut : {0u, 8u}) {
        table.Add(cbCut == 0 ? "ImportDescriptorsUnterminatedToBufferEnd"
                             : "ImportDescriptorCutByBufferEnd",
                  kLoads, [cbCut] {
                      CPeBuilder builder;
                      AddText(builder);
                      AddEndingAt(
                          builder,
                          [](CPeBuilder& b, std::uint32_t dwRva) {
                              return b.AddImportSection(dwRva, SampleImports(),
                                                        DescriptorTerminator::Omitted);
                          },
                          [cbCut](const CImportLayout& layout) {
                              return layout.m_dwDescriptorsRva + layout.m_dwDescriptorsSize - cbCut;
                          });
                      return builder.Build();
                  });
    }
    table.Add("ImportDllNameUnterminatedAtBufferEnd", kLoads, [] {
        CPeBuilder builder;
        AddText(builder);
        const std::string strLast = SampleImports().back().m_strName;
        AddEndingAt(
            builder,
            [](CPeBuilder& b, std::uint32_t dwRva) {
                return b.AddImportSection(dwRva, SampleImports());
            },
            [&strLast](const CImportLayout& layout) {
                return layout.m_dlls.back().m_dwNameRva +
                       static_cast<std::uint32_t>(strLast.size());
            });
        return builder.Build();
    });
    table.Add("ImportFunctionNameUnterminatedAtBufferEnd", kLoads, [] {
        // Hint/name records at the tail: a name that ends with the buffer, a
        // hint in its last two bytes, a hint cut by its end.
        ByteVector tail{0x34, 0x12};
        PutBytes(tail, 2, TextBytes("Endless"));
        const std::uint32_t dwTail = TailRva(tail.size());
        const std::uint32_t dwEnd = kTailEnd;
        CPeBuilder builder;
        AddText(builder);
        builder.AddImportSection(
            kImportRva,
            {{"TAIL.dll",
              {CImportFunction::RawThunk(dwTail), CImportFunction::RawThunk(dwEnd - 2),
               CImportFunction::RawThunk(dwEnd - 1), CImportFunction::ByName("Fine")}}});
        AddTail(builder, std::move(tail));
        return builder.Build();
    });
    for (std::uint32_t cbCut : {0u, 2u}) {
        table.Add(cbCut == 0 ? "ThunkArrayRunsToBufferEnd" : "ThunkArrayEndsInStrayBytes", kLoads,
                  [cbCut] {
                      // Both thunk arrays are the tail, which has no zero entry.
                      CPeBuilder builder;
                      AddText(builder);
                      CImportLayout layout = builder.AddImportSection(
                          kImportRva, {{"RUNOFF.dll", {CImportFunction::ByName("First")}}});
                      const std::uint32_t dwTail = TailRva(6 * 4 - cbCut);
                      AddTail(builder,
                              U32Bytes({0x80000001, dwTail, 0x80000003, dwTail + 2, 0x7FFFFFF0,
                                        0x80000006}),
                              cbCut);
                      const std::uint32_t dwDescriptor = layout.m_dlls[0].m_dwDescriptorRva;
                      PokeRva(builder, 1, dwDescriptor + 0, dwTail);
                      PokeRva(builder, 1, dwDescriptor + 16, dwTail);
                      return builder.Build();
                  });
    }
    table.Add("ImportDescriptorsPastTheLimit", kLoads, [] {
        // One descriptor more than the walk takes. Each descriptor's view and
        // lists look it up by index, which must not walk the array again.
        std::vector<CImportDll> dlls;
        for (std::uint32_t i = 0; i <= walk_limits::kMaxImportDescriptors; ++i)
            dlls.push_back({"D" + std::to_string(i) + ".dll", {CImportFunction::ByOrdinal(1)}});
        CPeBuilder builder;
        AddText(builder);
        builder.AddImportSection(kImportRva, dlls);
        return builder.Build();
    });
    table.Add("ImportDescriptorsShareOneThunkArray", kLoads, [] {
        // 64 descriptors naming one array of 0xFFFF thunks as both of theirs:
        // listed for each, 8 million rows of the same 256 KiB.
        return SharedThunksImage(kImportDirectory, 64, 20,
                                 [](ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwName,
                                    std::uint32_t dwThunks) {
                                     PutU32(bytes, dwAt, dwThunks);
                                     PutU32(bytes, dwAt + 12, dwName);
                                     PutU32(bytes, dwAt + 16, dwThunks);
                                 });
    });
    table.Add("DelayDescriptorsShareOneThunkArray", kLoads, [] {
        // As many delay-load descriptors as the walk takes, all naming one
        // array of 0xFFFF thunks as both of theirs.
        return SharedThunksImage(13, walk_limits::kMaxDelayImportDescriptors, 32,
                                 [](ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwName,
                                    std::uint32_t dwThunks) {
                                     PutU32(bytes, dwAt, 1); // RVAs, not addresses
                                     PutU32(bytes, dwAt + 4, dwName);
                                     PutU32(bytes, dwAt + 8, dwName);
                                     PutU32(bytes, dwAt + 12, dwThunks);
                                     PutU32(bytes, dwAt + 16, dwThunks);
                                 });
    });
    table.Add("ImportThunksNameOneLongName", kLoads, [] {
        // 0xFFFF thunks in both arrays of one descriptor, all naming one
        // record of a 4 KiB name: 512 MiB of names from 260 KiB.
        return ImportLongNameImage(1, 0xFFFF);
    });
    table.Add("ImportDllNamesNameOneLongName", kLoads, [] {
        // 0x4000 descriptors whose DLL name and one thunk in each array name
        // the same 4 KiB: 192 MiB of names from 320 KiB.
        return ImportLongNameImage(0x4000, 1);
    });
    table.Add("DelayThunksNameOneLongName", kLoads, [] {
        // As many delay-load descriptors as the walk takes, whose DLL name
        // and both arrays of 16 thunks name the same 4 KiB: each of the two
        // lists of each descriptor shows it 16 times.
        return LongNameImage(13, walk_limits::kMaxDelayImportDescriptors, 32, 16,
                             [](ByteVector& bytes, std::uint32_t dwAt, std::uint32_t dwName,
                                std::uint32_t, std::uint32_t dwThunks) {
                                 PutU32(bytes, dwAt, 1); // RVAs, not addresses
                                 PutU32(bytes, dwAt + 4, dwName);
                                 PutU32(bytes, dwAt + 12, dwThunks);
                                 PutU32(bytes, dwAt + 16, dwThunks);
                             });
    });
    table.Add("ExportNamesNameOneLongName", kLoads, [] {
        // 0x10000 functions, each named once, every name pointer at one
        // 4 KiB name: 256 MiB of names from 640 KiB.
        constexpr std::uint32_t kFunctions = walk_limits::kMaxExportFunctions;
        constexpr std::uint32_t dwFunctions = 40 + kLongNameBytes + 8;
        constexpr std::uint32_t dwNames = dwFunctions + 4 * kFunctions;
        constexpr std::uint32_t dwOrdinals = dwNames + 4 * kFunctions;
        ByteVector bytes(dwOrdinals + 2 * kFunctions);
        PutU32(bytes, 20, kFunctions);
        PutU32(bytes, 24, kFunctions);
        PutU32(bytes, 28, kExportRva + dwFunctions);
        PutU32(bytes, 32, kExportRva + dwNames);
        PutU32(bytes, 36, kExportRva + dwOrdinals);
        std::fill_n(bytes.begin() + 40, kLongNameBytes, 'n');
        for (std::uint32_t i = 0; i < kFunctions; ++i) {
            PutU32(bytes, dwFunctions + 4 * i, kTextRva);
            PutU32(bytes, dwNames + 4 * i, kExportRva + 40);
            PutU16(bytes, dwOrdinals + 2 * i, static_cast<std::uint16_t>(i));
        }
        CPeBuilder builder;
        AddText(builder);
        builder.AddSection(
            {.m_strName = ".edata", .m_dwVirtualAddress = kExportRva, .m_data = bytes});
        builder.SetDataDirectory(0, kExportRva, 40);
        return builder.Build();
    });
    table.Add("BoundImportNamesNameOneLongName", kLoads, [] {
        // 512 KiB of 'A': descriptors and forwarder refs whose module names
        // all lie at offset 0x4141 in a run of 'A' longer than a name may be.
        ByteVector bytes(0x80000 + 8, 'A');
        std::fill_n(bytes.end() - 8, 8, 0);
        CPeBuilder builder;
        AddText(builder);
        builder.AddSection(
            {.m_strName = ".bound", .m_dwVirtualAddress = kLongNameRva, .m_data = bytes});
        builder.SetDataDirectory(11, kLongNameRva, static_cast<std::uint32_t>(bytes.size()));
        return builder.Build();
    });
    table.Add("ImportDirectoryBeyondImage", kLoads, [] {
        return SampleImage().SetDataDirectory(kImportDirectory, 0xFFFFFFF0, 0x28).Build();
    });
    table.Add("ImportDirectoryInLastBytes", kLoads, [] {
        CPeBuilder builder = SampleImage();
        AddTail(builder, U32Bytes({0x12345678}));
        return builder.SetDataDirectory(kImportDirectory, TailRva(4) + 1, 20).Build();
    });
    table.Add("ThunksPointingOutsideTheImage", kLoads, [] {
        CPeBuilder builder;
        AddText(builder);
        builder.AddImportSection(kImportRva, {{"FAR.dll",
                                               {CImportFunction::RawThunk(0x7FFFFFF0),
                                                CImportFunction::RawThunk(0x00FFFFFF),
                                                CImportFunction::RawThunk(0x7FFFFFFF)}}});
        return builder.Build();
    });
}

// --- exports ---------------------------------------------------------------------

// The sample exports with both counts forged to their maximum.
CExportSpec MaxCountExports() {
    CExportSpec spec = SampleExports();
    spec.m_dwNumberOfFunctions = 0xFFFFFFFF;
    spec.m_dwNumberOfNames = 0xFFFFFFFF;
    return spec;
}

void AddExportCases(CTable& table) {
    table.Add("ExportCountsMaxArraysAtBufferEnd", kLoads, [] {
        // The three arrays overlap in the buffer's last 10 bytes.
        const std::uint32_t dwTail = TailRva(10);
        CExportSpec spec = MaxCountExports();
        spec.m_dwAddressOfFunctions = dwTail;
        spec.m_dwAddressOfNames = dwTail + 4;
        spec.m_dwAddressOfNameOrdinals = dwTail + 8;
        CPeBuilder builder;
        AddText(builder);
        builder.AddExportSection(kExportRva, spec);
        ByteVector tail = U32Bytes({kTextRva, dwTail});
        tail.resize(10, 0);
        AddTail(builder, std::move(tail));
        return builder.Build();
    });
    table.Add("ExportCountsMaxArraysPastBufferEnd", kLoads, [] {
        CExportSpec spec = MaxCountExports();
        spec.m_dwAddressOfFunctions = TailRva(4) + 4;
        spec.m_dwAddressOfNames = 0xFFFFFFF0;
        spec.m_dwAddressOfNameOrdinals = 0xFFFFFFFF;
        CPeBuilder builder;
        AddText(builder);
        builder.AddExportSection(kExportRva, spec);
        AddTail(builder, U32Bytes({kTextRva}));
        return builder.Build();
    });
    table.Add("ExportCountsMaxInImageOf4GiB", kLoads, [] {
        // Zeros as far as the counts reach: the lists are cut by their limits.
        CPeBuilder builder;
        AddText(builder);
        builder.AddExportSection(kExportRva, MaxCountExports());
        return builder.SetSizeOfImage(0xFFFFFFFF).Build();
    });
    table.Add("ExportNameOrdinalsBeyondFunctions", kLoads, [] {
        CExportSpec spec = SampleExports();
        spec.m_functions = {0x1000, 0x1004};
        spec.m_names = {{"Inside", 1}, {"JustPast", 2}, {"FarPast", 0xFFFF}};
        spec.m_dwBase = 0xFFFFFFFF;
        CPeBuilder builder;
        AddText(builder);
        builder.AddExportSection(kExportRva, spec);
        return builder.Build();
    });
    table.Add("ExportNamesUnterminatedAtBufferEnd", kLoads, [] {
        const ByteVector tail = TextBytes("NoTerminator");
        CExportSpec spec = SampleExports();
        spec.m_dwNameRva = TailRva(tail.size());
        CPeBuilder builder;
        AddText(builder);
        CExportLayout layout = builder.AddExportSection(kExportRva, spec);
        AddTail(builder, tail);
        PokeRva(builder, 1, layout.m_dwNamesRva, TailRva(tail.size()));
        return builder.Build();
    });
    table.Add("ExportDirectoryCutByBufferEnd", kLoads, [] {
        // Only the directory's first 20 bytes lie in the buffer.
        CPeBuilder builder = SampleImage();
        const std::uint32_t dwTail = TailRva(20);
        AddTail(builder, U32Bytes({0, 0x5F000000, 0x00010000, dwTail, 1}));
        return builder.SetDataDirectory(kExportDirectory, dwTail, kExportDirectorySize).Build();
    });
}

// --- base relocations ---------------------------------------------------------------

// An unterminated relocation directory as the tail, the buffer ending cbCut
// bytes before its end.
void AddRelocationsEndingAt(CPeBuilder& builder, const std::vector<CRelocationBlock>& blocks,
                            std::uint32_t cbCut) {
    AddEndingAt(
        builder,
        [&blocks](CPeBuilder& b, std::uint32_t dwRva) {
            return b.AddRelocationSection(dwRva, blocks, BlockTerminator::Omitted);
        },
        [cbCut](const CRelocationLayout& layout) {
            return layout.m_dwDirectoryRva + layout.m_dwSize - cbCut;
        });
}

const std::vector<std::uint16_t> kThreeEntries = {RelocationEntry(kRelocationHighLow, 0),
                                                  RelocationEntry(kRelocationHighLow, 4),
                                                  RelocationEntry(kRelocationHighLow, 8)};

void AddRelocationCases(CTable& table) {
    // Below the header, odd, and far larger than any image, also where a
    // signed count would change sign.
    for (std::uint32_t dwSize : {0u, 1u, 7u, 8u, 9u, 0x11u, 0x10000u, 0x7FFFFFFFu, 0x80000000u,
                                 0x80000004u, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
        table.Add("RelocationSizeOfBlock" + Hex(dwSize), kLoads, [dwSize] {
            CPeBuilder builder;
            AddText(builder);
            builder.AddRelocationSection(kRelocationRva, {{kTextRva, kThreeEntries, dwSize},
                                                          {kImportRva, {kThreeEntries[0]}}});
            return builder.Build();
        });
    }
    table.Add("RelocationSizeOfBlockMaxInImageOf4GiB", kLoads, [] {
        // Zeros behind the block as far as a forged SizeOfBlock reaches: the
        // entry list is cut by its limit.
        CPeBuilder builder;
        AddText(builder);
        builder.AddRelocationSection(kRelocationRva, {{kTextRva, kThreeEntries, 0x7FFFFFFF}});
        return builder.SetSizeOfImage(0xFFFFFFFF).Build();
    });
    table.Add("RelocationChainUnterminatedToBufferEnd", kLoads, [] {
        std::vector<CRelocationBlock> blocks;
        for (std::uint32_t i = 0; i < 16; ++i)
            blocks.push_back({kTextRva + i * 0x1000, kThreeEntries});
        CPeBuilder builder;
        AddText(builder);
        AddRelocationsEndingAt(builder, blocks, 0);
        return builder.Build();
    });
    table.Add("RelocationBlockHeaderCutByBufferEnd", kLoads, [] {
        // The last block header has only its VirtualAddress in the buffer.
        CPeBuilder builder;
        AddText(builder);
        AddRelocationsEndingAt(builder, {{kTextRva, kThreeEntries}, {0x9000, {}}}, 4);
        return builder.Build();
    });
    table.Add("RelocationEntriesCutByBufferEnd", kLoads, [] {
        // SizeOfBlock claims more entries than the buffer holds, the last one cut in half.
        CPeBuilder builder;
        AddText(builder);
        AddRelocationsEndingAt(builder, {{kTextRva, kThreeEntries, 0x100}}, 1);
        return builder.Build();
    });
    table.Add("RelocationTargetsInLastBytesOfBuffer", kLoads, [] {
        // Patched addresses on the buffer's last four bytes: only the first
        // of them has a whole u32 behind it.
        CPeBuilder builder;
        AddText(builder);
        std::vector<std::uint16_t> tailEntries;
        for (std::uint16_t wOffset = 12; wOffset < 16; ++wOffset)
            tailEntries.push_back(RelocationEntry(kRelocationHighLow, wOffset));
        builder.AddRelocationSection(kRelocationRva, {{TailRva(16), tailEntries}});
        AddTail(builder, U32Bytes({1, 2, 3, 4}));
        return builder.Build();
    });
    table.Add("RelocationDirectoryInLastBytes", kLoads, [] {
        CPeBuilder builder = SampleImage();
        AddTail(builder, U32Bytes({0x12345678}));
        return builder.SetDataDirectory(kBaseRelocationDirectory, TailRva(4) + 1, 8).Build();
    });
    table.Add("RelocationPagesNear4GiB", kLoads, [] {
        // Pages at the top of the 32-bit range: page plus offset passes 4 GiB.
        CPeBuilder builder;
        AddText(builder);
        builder.AddRelocationSection(kRelocationRva,
                                     {{0xFFFFF000, {RelocationEntry(kRelocationHighLow, 0xFFC)}},
                                      {0xFFFFFFFF,
                                       {RelocationEntry(kRelocationHighLow, 0x10),
                                        RelocationEntry(kRelocationHighLow, 0xFFF)}}});
        return builder.Build();
    });
}

// --- what the system's image mapping makes of headers the views read otherwise ---

void AddImageMappingCases(CTable& table) {
    using namespace mapped_images;
    for (std::uint16_t wSize : std::initializer_list<std::uint16_t>{0, 600, 620})
        table.Add("SizeOfOptionalHeader" + std::to_string(wSize), kLoads,
                  [wSize] { return SectionTableAfterOptionalHeader(wSize).Build(); });
    for (std::uint32_t dwSizeOfImage : {46u, 64u, 89u})
        table.Add("TinyImageSizeOfImage" + std::to_string(dwSizeOfImage), kLoads,
                  [dwSizeOfImage] { return TinyImage(dwSizeOfImage).Build(); });
    table.Add("HeadersCutAfterSizeOfImage", kLoads, [] { return HeadersCutAt(0x100).Build(); });
    table.Add("HeadersCutBeforeSizeOfImage", kRefused, [] { return HeadersCutAt(0xC0).Build(); });
    table.Add("AlignmentFlat", kLoads, [] { return AlignedImage(0x200, 0x200).Build(); });
    table.Add("AlignmentBelowPageUnequal", kLoads,
              [] { return AlignedImage(0x200, 0x100).Build(); });
    const std::pair<const char*, RawDataClaim> claims[] = {
        {"RawSizePastFileCutByExtent", RawDataClaim::FirstCutByItsExtent},
        {"RawSizePastFileCutByImage", RawDataClaim::SecondCutByTheImage},
        {"RawSizePastFileBeyondImage", RawDataClaim::SecondBeyondTheImage}};
    for (const auto& claim : claims) {
        const RawDataClaim eClaim = claim.second;
        table.Add(claim.first, kLoads, [eClaim] { return RawDataPastTheFile(eClaim).Build(); });
    }
    table.Add("RawSizePastFileCopiedPastFile", kRefused,
              [] { return RawDataPastTheFile(RawDataClaim::SecondPastTheFile).Build(); });
}

std::vector<CBrokenImage> BuildTable() {
    CTable table;
    AddDosHeaderCases(table);
    AddHeaderFieldCases(table);
    AddSectionPlacementCases(table);
    AddImportCases(table);
    AddExportCases(table);
    AddRelocationCases(table);
    AddImageMappingCases(table);
    std::vector<CBrokenImage> vecImages = table.Take();
    for (CBrokenImage& image : BrokenDirectoryImages())
        vecImages.push_back(std::move(image));
    for (CBrokenImage& image : BrokenResourceImages())
        vecImages.push_back(std::move(image));
    for (CBrokenImage& image : BrokenPe32PlusImages())
        vecImages.push_back(std::move(image));
    return vecImages;
}
} // namespace

const ByteVector& CBrokenImage::Bytes() const {
    if (!m_pBytes)
        m_pBytes = std::make_shared<const ByteVector>(m_fnMake());
    return *m_pBytes;
}

void PrintTo(const CBrokenImage& image, std::ostream* pOut) {
    *pOut << image.m_strName;
}

const std::vector<CBrokenImage>& BrokenImages() {
    static const std::vector<CBrokenImage> s_images = BuildTable();
    return s_images;
}
