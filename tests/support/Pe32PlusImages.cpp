/*
 * Builds a small PE32+ image with imports, exception data, TLS, a load configuration and
 * relocations, and derives a table of damaged variants from it. The data functions each produce
 * one section's bytes, and Sample puts them together in a fixed order. A variant then overrides
 * header fields through the builder or overwrites values in section data with PokeRva, which finds
 * them by section index and RVA. Many variants point a structure into the last section, so that
 * reading it runs into the end of the image.
 */
#include "Pe32PlusImages.h"

#include "image/WalkLimits.h"

using namespace pe_layout;
using namespace pe64_sample;

namespace {
constexpr std::int32_t kLoads = 0;

constexpr std::uint16_t kMachineArm64 = 0xAA64;
constexpr int kExceptionDirectory = 3;
constexpr int kTlsDirectory = 9;
constexpr int kLoadConfigDirectory = 10;

// Two 32-bit writes, the low half first, which together give the little-endian 64-bit value.
void PutU64(ByteVector& bytes, std::uint64_t offset, std::uint64_t value) {
    PutU32(bytes, offset, static_cast<std::uint32_t>(value));
    PutU32(bytes, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

CSectionSpec Section(const char* pszName, std::uint32_t dwRva, ByteVector data,
                     std::uint32_t dwCharacteristics = kSectionInitializedData | kSectionRead) {
    return {.m_strName = pszName,
            .m_dwVirtualAddress = dwRva,
            .m_data = std::move(data),
            .m_dwCharacteristics = dwCharacteristics};
}

// Two code words that DIR64 entries patch, at 0x20 and 0x28.
ByteVector TextData() {
    // The 0x30 bytes end right behind the second word. Both words hold virtual addresses based on
    // kImageBase, which is what makes them need a relocation; their offsets must match the entries
    // in SampleRelocations.
    ByteVector bytes(0x30, 0xC3);
    PutU64(bytes, 0x20, kImageBase + kTextRva);
    PutU64(bytes, 0x28, kImageBase + kTextRva + 0x10);
    return bytes;
}

// One DLL, imported by name and by ordinal through 8-byte thunks.
ByteVector ImportData() {
    ByteVector bytes;
    const std::uint32_t dwBase = kImportRva;
    PutU32(bytes, 0, kNameTableRva);
    PutU32(bytes, 12, kDllNameRva);
    PutU32(bytes, 16, kAddressTableRva);
    PutU32(bytes, 20 + 19, 0); // the zero descriptor
    // The name table and the address table get the same content, as in an image whose imports are
    // not yet bound: a hint/name RVA, an ordinal with bit 63 set, and the closing zero.
    for (std::uint32_t dwTable : {kNameTableRva, kAddressTableRva}) {
        PutU64(bytes, dwTable - dwBase, kHintNameRva);
        PutU64(bytes, dwTable - dwBase + 8, 0x8000000000000000ull | kOrdinal);
        PutU64(bytes, dwTable - dwBase + 16, 0);
    }
    PutU16(bytes, kHintNameRva - dwBase, 0x1A2);
    PutText(bytes, kHintNameRva - dwBase + 2, "GetProcAddress");
    PutText(bytes, kDllNameRva - dwBase, "KERNEL32.dll");
    bytes.resize(0xC0, 0);
    return bytes;
}

// Two functions; the first with a handler and a frame register (RBP, offset
// 16), the second a leaf without a frame.
ByteVector ExceptionData() {
    ByteVector bytes;
    PutU32(bytes, 0, kTextRva);
    PutU32(bytes, 4, kTextRva + 0x10);
    PutU32(bytes, 8, kUnwindRva);
    PutU32(bytes, 12, kTextRva + 0x10);
    PutU32(bytes, 16, kTextRva + 0x20);
    PutU32(bytes, 20, kUnwindRva + 0x10);
    const std::uint32_t dwUnwind = kUnwindRva - kExceptionRva;
    // Version 1 with the handler flag, an 8-byte prolog and three unwind codes. The codes take 8
    // bytes, since their count is padded to an even number, and the handler's RVA takes 4; with
    // the 4-byte header that makes 16, so the next record can start at 0x10. Codes and handler RVA
    // stay zero.
    PutBytes(bytes, dwUnwind, {0x01 | (0x1 << 3), 0x08, 0x03, 0x05 | (0x1 << 4)});
    PutBytes(bytes, dwUnwind + 0x10, {0x01, 0x00, 0x00, 0x00});
    bytes.resize(dwUnwind + 0x20, 0);
    return bytes;
}

// The TLS directory with one callback, the load configuration with a Guard
// CF table of two functions.
ByteVector DataSection() {
    ByteVector bytes;
    // The TLS fields are virtual addresses, not RVAs: start and end of the raw data, 8 bytes
    // apart, then the index and the callback list. The list itself holds virtual addresses too and
    // ends with a zero.
    PutU64(bytes, 0, kImageBase + kTlsRva + 0x180);
    PutU64(bytes, 8, kImageBase + kTlsRva + 0x188);
    PutU64(bytes, 16, kImageBase + kTlsRva + 0x190);
    PutU64(bytes, 24, kImageBase + kTlsCallbacksRva);
    PutU64(bytes, kTlsCallbacksRva - kTlsRva, kImageBase + kTextRva + 0x10);
    PutU64(bytes, kTlsCallbacksRva - kTlsRva + 8, 0);
    const std::uint32_t dwConfig = kLoadConfigRva - kTlsRva;
    PutU32(bytes, dwConfig, kLoadConfigSize);
    PutU64(bytes, dwConfig + 88, kImageBase + kTlsRva + 0x198); // SecurityCookie
    PutU64(bytes, dwConfig + 128, kImageBase + kGuardTableRva); // GuardCFFunctionTable
    PutU64(bytes, dwConfig + 136, 2);                           // GuardCFFunctionCount
    PutU32(bytes, dwConfig + 144, 0x00000500);                  // GuardFlags
    // Guard CF table entries are RVAs, without the image base. The top four bits of GuardFlags are
    // 0, so an entry is 4 bytes and the two of them fill the 8 bytes that end the section.
    PutU32(bytes, kGuardTableRva - kTlsRva, kTextRva);
    PutU32(bytes, kGuardTableRva - kTlsRva + 4, kTextRva + 0x10);
    bytes.resize(kGuardTableRva - kTlsRva + 8, 0);
    return bytes;
}

std::vector<CRelocationBlock> SampleRelocations() {
    return {{kTextRva,
             {RelocationEntry(kRelocationDir64, 0x20), RelocationEntry(kRelocationDir64, 0x28),
              RelocationEntry(kRelocationAbsolute, 0)}}};
}

// The order of the sections matters: PokeRva is called with their indexes, 1 for .idata, 2 for
// .pdata, 3 for .data and 5 for .tail, the relocation section being 4.
CPeBuilder Sample(std::vector<CRelocationBlock> relocations) {
    CPeBuilder builder;
    builder.SetPe32Plus().SetImageBase64(kImageBase).SetEntryPoint(kTextRva);
    builder.AddSection(
        Section(".text", kTextRva, TextData(), kSectionCode | kSectionExecute | kSectionRead));
    builder.AddSection(Section(".idata", kImportRva, ImportData(),
                               kSectionInitializedData | kSectionRead | kSectionWrite));
    builder.AddSection(Section(".pdata", kExceptionRva, ExceptionData()));
    builder.AddSection(Section(".data", kTlsRva, DataSection(),
                               kSectionInitializedData | kSectionRead | kSectionWrite));
    builder.AddRelocationSection(kRelocationRva, relocations);
    // The fill is not zero on purpose of the walks: a list or table that leads in here meets no
    // zero entry to stop at before the image ends. SizeOfImage below ends the image with this
    // section's last byte.
    builder.AddSection(Section(".tail", kTailRva, ByteVector(kImageEnd - kTailRva, 0x11)));
    // The sizes cover whole structures: 40 is two import descriptors of 20 bytes, 24 is two
    // runtime functions of 12, and 40 is the 64-bit TLS directory.
    builder.SetDataDirectory(kImportDirectory, kImportRva, 40);
    builder.SetDataDirectory(kExceptionDirectory, kExceptionRva, 24);
    builder.SetDataDirectory(kTlsDirectory, kTlsRva, 40);
    builder.SetDataDirectory(kLoadConfigDirectory, kLoadConfigRva, kLoadConfigSize);
    builder.SetSizeOfImage(kImageEnd);
    return builder;
}

// A u32 or u64 at an RVA of the sample's section nSection, once all are added.
void PokeRva(CPeBuilder& builder, std::size_t nSection, std::uint32_t dwRva, std::uint64_t qwValue,
             std::uint32_t cbValue) {
    // The file offset is the section's raw data offset plus the distance of the RVA from the
    // section's start, so the RVA must lie in that section's raw data. An index without a section
    // makes at() throw.
    const CPeLayout layout = builder.Layout();
    const std::uint64_t qwOffset = layout.m_rawDataOffsets.at(nSection) +
                                   (dwRva - builder.Section(nSection).m_dwVirtualAddress);
    builder.PokeU32(qwOffset, static_cast<std::uint32_t>(qwValue));
    if (cbValue == 8)
        builder.PokeU32(qwOffset + 4, static_cast<std::uint32_t>(qwValue >> 32));
}

constexpr std::size_t kDataSection = 3;
} // namespace

CPeBuilder Pe32PlusSample() {
    return Sample(SampleRelocations());
}

// Adds a second exception table behind the sample and points the data directory at it in place of
// the first. Its entries are all alike and share the unwind record in .pdata, which therefore has
// to stay. A count of 1000 takes 12000 bytes, for which SizeOfImage grows by 0x3000 when kImageEnd
// is on a page boundary.
CPeBuilder Pe32PlusSample(std::uint32_t nRuntimeFunctions) {
    CPeBuilder builder = Sample(SampleRelocations());
    ByteVector table;
    table.reserve(std::size_t{nRuntimeFunctions} * 12);
    for (std::uint32_t i = 0; i < nRuntimeFunctions; ++i) {
        PutU32(table, table.size(), kTextRva);
        PutU32(table, table.size(), kTextRva + 0x10);
        PutU32(table, table.size(), kUnwindRva);
    }
    const std::uint32_t cbTable = static_cast<std::uint32_t>(table.size());
    builder.AddSection(Section(".pdata2", kImageEnd, std::move(table)));
    builder.SetDataDirectory(kExceptionDirectory, kImageEnd, cbTable);
    builder.SetSizeOfImage(static_cast<std::uint32_t>(AlignUp(kImageEnd + cbTable, 0x1000)));
    return builder;
}

// Each case holds a function that builds its image when called, so making the list costs little
// even for the large ones.
std::vector<CBrokenImage> BrokenPe32PlusImages() {
    std::vector<CBrokenImage> cases;
    cases.push_back({"Pe32PlusSample", kLoads, [] { return Pe32PlusSample().Build(); }});
    // The system finds the table SizeOfOptionalHeader bytes in, over the
    // header's data directories or before them.
    for (std::uint16_t wSize : {std::uint16_t{0xE0}, std::uint16_t{0x60}, std::uint16_t{0}}) {
        // In a PE32+ optional header the 16 data directories span bytes 112 to 239. 224 therefore
        // falls on the last two of them, while 96 and 0 come before the first. The lambda copies
        // wSize because it outlives the loop.
        cases.push_back({"Pe32PlusSizeOfOptionalHeader" + std::to_string(wSize), kLoads, [wSize] {
                             return Pe32PlusSample().SetSizeOfOptionalHeader(wSize).Build();
                         }});
    }
    // A count of 2 covers the export and import directories only; the exception, TLS and load
    // configuration entries have indexes 3, 9 and 10.
    cases.push_back({"Pe32PlusNumberOfRvaAndSizes2", kLoads,
                     [] { return Pe32PlusSample().SetNumberOfRvaAndSizes(2).Build(); }});
    cases.push_back({"Pe32PlusThunksWithHighBits", kLoads, [] {
                         // Bit 63 with bits of an ordinal above 16; a name RVA with bits 31 to 62
                         // set.
                         CPeBuilder builder = Pe32PlusSample();
                         // Bit 63 stays clear here, so the thunk still imports by name. Only the
                         // name table is changed; the address table keeps its good values.
                         PokeRva(builder, 1, kNameTableRva, 0x7FFFFFFF80000000ull | kHintNameRva,
                                 8);
                         PokeRva(builder, 1, kNameTableRva + 8, 0xFFFFFFFFFFFFFFFFull, 8);
                         return builder.Build();
                     }});
    cases.push_back({"Pe32PlusDir64AtThePageEnd", kLoads, [] {
                         // The last 4 bytes of the buffer are there, the 8 the entry patches are
                         // not.
                         return Sample({{kTailRva,
                                         {RelocationEntry(kRelocationDir64, 0xFFC),
                                          RelocationEntry(kRelocationDir64, 0xFF8)}}})
                             .Build();
                     }});
    cases.push_back({"Pe32PlusTlsCallbacksRunOffTheBuffer", kLoads, [] {
                         CPeBuilder builder = Pe32PlusSample();
                         // Offset 24 of the TLS directory is the callback list's address. From 4
                         // bytes into the page-sized tail, 511 whole pointers fit, none of them
                         // zero, and the next has only 4 of its 8 bytes.
                         PokeRva(builder, kDataSection, kTlsRva + 24, kImageBase + kTailRva + 4, 8);
                         return builder.Build();
                     }});
    cases.push_back({"Pe32PlusLoadConfigTablesRunOffTheBuffer", kLoads, [] {
                         CPeBuilder builder = Pe32PlusSample();
                         // The flags poked below make each entry 4 + 15 = 19 bytes. From 2 bytes
                         // into the tail, 215 entries fit and 9 bytes are left over, while the
                         // count claims the largest 64-bit number.
                         PokeRva(builder, kDataSection, kLoadConfigRva + 128,
                                 kImageBase + kTailRva + 2, 8);
                         PokeRva(builder, kDataSection, kLoadConfigRva + 136, ~0ull, 8);
                         PokeRva(builder, kDataSection, kLoadConfigRva + 144, 0xF0000500, 4);
                         return builder.Build();
                     }});
    cases.push_back({"Pe32PlusLoadConfigSizeBeyondTheBuffer", kLoads, [] {
                         CPeBuilder builder = Pe32PlusSample();
                         // Only 100 of the 320 bytes exist. SecurityCookie at 88 is still inside,
                         // but the Guard CF fields from 128 on are not. The Size field in the tail
                         // is set to match the data directory.
                         builder.SetDataDirectory(kLoadConfigDirectory, kImageEnd - 100, 320);
                         PokeRva(builder, 5, kImageEnd - 100, 320, 4);
                         return builder.Build();
                     }});
    cases.push_back({"Pe32PlusExceptionEntriesRunOffTheBuffer", kLoads, [] {
                         // One entry fits before the buffer's end, the next does not; the
                         // entries' UNWIND_INFO addresses lie far outside.
                         return Pe32PlusSample()
                             .SetDataDirectory(kExceptionDirectory, kImageEnd - 16, 0x30)
                             .Build();
                     }});
    cases.push_back({"Pe32PlusUnwindInfoAtTheBufferEnd", kLoads, [] {
                         CPeBuilder builder = Pe32PlusSample();
                         // The first function's record has 2 bytes of its 4-byte header left. The
                         // second one's header is complete but consists of 0x11 bytes, so it
                         // announces 17 unwind codes with nothing behind it.
                         PokeRva(builder, 2, kExceptionRva + 8, kImageEnd - 2, 4);
                         PokeRva(builder, 2, kExceptionRva + 20, kImageEnd - 4, 4);
                         return builder.Build();
                     }});
    cases.push_back({"Pe32PlusExceptionSizeMaxInImageOf4GiB", kLoads, [] {
                         // Zeros as far as the Size reaches, which the file does not hold.
                         return Pe32PlusSample()
                             .SetDataDirectory(kExceptionDirectory, kImageEnd, 0xFFFFFFFF)
                             .SetSizeOfImage(0xFFFFFFFF)
                             .Build();
                     }});
    cases.push_back({"Pe32PlusExceptionCountPastTheLimit", kLoads,
                     [] { return Pe32PlusSample(walk_limits::kMaxRuntimeFunctions + 3).Build(); }});
    // The table keeps its 12-byte x64 entries, but ARM64 entries are 8 bytes, so the same 24 bytes
    // count as three of them instead of two.
    cases.push_back({"Pe32PlusArm64ExceptionTable", kLoads,
                     [] { return Pe32PlusSample().SetMachine(kMachineArm64).Build(); }});
    return cases;
}
