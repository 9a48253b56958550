#include "BrokenResourceImages.h"

#include "ComBuilder.h"
#include "ResourceImages.h"

#include <array>

namespace {
constexpr std::int32_t kLoads = 0;
// In a resource entry this bit marks a name offset or a subdirectory offset.
constexpr std::uint32_t kHighBit = 0x80000000u;

// The sample with a u32 written at an RVA of its resource section (section 1).
ByteVector SampleWith(std::uint32_t dwRva, std::uint32_t dwValue) {
    CPeBuilder builder = BuildResourceSampleImage();
    builder.PokeU32(builder.Layout().m_rawDataOffsets.at(1) + (dwRva - kSampleResourceRva),
                    dwValue);
    return builder.Build();
}

// A resource section of raw bytes ending the image.
constexpr std::uint32_t kRawResourceRva = 0x2000;
ByteVector RawResources(ByteVector bytes, std::uint32_t dwSizeOfImage = 0) {
    CPeBuilder builder;
    AddRawResourceSection(builder, kRawResourceRva, std::move(bytes));
    if (dwSizeOfImage != 0)
        builder.SetSizeOfImage(dwSizeOfImage);
    return builder.Build();
}

// Every entry is a subdirectory at offset 0, the root itself, so each level multiplies the walk by
// 65535: two levels already make over four billion entries.
ByteVector FanOut() {
    ByteVector bytes(16 + 8 * 0xFFFF);
    PutU16(bytes, 14, 0xFFFF);
    for (std::uint32_t i = 0; i < 0xFFFF; ++i)
        PutU32(bytes, 20 + 8 * i, kHighBit);
    return bytes;
}

// A directory of cEntries id entries whose ids start at wFirstId, at dwAt of
// bytes; each entry's OffsetToData is fnOffset of its position.
template <typename Offset>
void PutDirectory(ByteVector& bytes, std::uint32_t dwAt, std::uint16_t cEntries,
                  std::uint16_t wFirstId, Offset fnOffset) {
    PutU16(bytes, dwAt + 14, cEntries);
    for (std::uint32_t i = 0; i < cEntries; ++i) {
        PutU32(bytes, dwAt + 16 + 8 * i, wFirstId + i);
        PutU32(bytes, dwAt + 20 + 8 * i, fnOffset(i));
    }
}

// 255 raw-data types naming one name directory, its 255 names one language
// directory, its 255 languages one data entry of 4 KiB: walked as written,
// 16 million languages of one hex preview.
ByteVector SharedSubdirectories() {
    constexpr std::uint16_t kEntries = 0xFF;
    constexpr std::uint32_t kLevel = 16 + 8 * kEntries;
    constexpr std::uint32_t kData = 3 * kLevel;
    ByteVector bytes(kData + 16 + 0x1000, 0x5A);
    PutDirectory(bytes, 0, kEntries, 10, [](std::uint32_t) { return kHighBit | kLevel; });
    PutDirectory(bytes, kLevel, kEntries, 1, [](std::uint32_t) { return kHighBit | (2 * kLevel); });
    PutDirectory(bytes, 2 * kLevel, kEntries, 0x400, [](std::uint32_t) { return kData; });
    for (std::uint32_t dwAt : {0u, kLevel, 2 * kLevel})
        for (std::uint32_t i = 0; i < 14; ++i)
            bytes[dwAt + i] = 0;
    PutU32(bytes, kData, kRawResourceRva + kData + 16);
    PutU32(bytes, kData + 4, 0x1000);
    PutU32(bytes, kData + 8, 0);
    PutU32(bytes, kData + 12, 0);
    return bytes;
}

// A manifest, a version block, a string table and raw data, each a data entry
// whose Size reaches far into an image of 4 GiB whose pages are zeros.
ByteVector DataReachingFar() {
    constexpr std::array<std::uint16_t, 4> kTypes = {6, 10, 16, 24};
    constexpr std::uint32_t kName = 16 + 8 * 4;
    constexpr std::uint32_t kLanguage = kName + 16 + 8;
    constexpr std::uint32_t kData = kName + 4 * (16 + 8) * 2;
    ByteVector bytes(kData + 4 * 16);
    PutU16(bytes, 14, 4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t dwName = kName + i * 2 * (16 + 8);
        PutU32(bytes, 16 + 8 * i, kTypes[i]);
        PutU32(bytes, 20 + 8 * i, kHighBit | dwName);
        PutDirectory(bytes, dwName, 1, 1,
                     [=](std::uint32_t) { return kHighBit | (dwName + kLanguage - kName); });
        PutDirectory(bytes, dwName + kLanguage - kName, 1, 0x409,
                     [=](std::uint32_t) { return kData + 16 * i; });
        // Each its own quarter of the image, so no entry's bytes overlap another's.
        PutU32(bytes, kData + 16 * i, 0x10000000 + 0x3FFF0000 * i);
        PutU32(bytes, kData + 16 * i + 4, 0x3FFF0000);
    }
    return bytes;
}

// cLanguages raw-data languages, each with a data entry of its own naming
// 4 KiB of its own in the zero-filled pages: no bytes shared, 256 preview rows
// apiece.
ByteVector DataEntriesOfTheirOwnZeroPages(std::uint16_t cLanguages = 0x1000) {
    constexpr std::uint32_t kLanguage = 2 * (16 + 8);
    const std::uint32_t dwData = kLanguage + 16 + 8u * cLanguages;
    ByteVector bytes(dwData + 16 * cLanguages);
    PutDirectory(bytes, 0, 1, 10, [](std::uint32_t) { return kHighBit | (16 + 8); });
    PutDirectory(bytes, 16 + 8, 1, 1, [](std::uint32_t) { return kHighBit | kLanguage; });
    PutDirectory(bytes, kLanguage, cLanguages, 0,
                 [dwData](std::uint32_t i) { return dwData + 16 * i; });
    for (std::uint32_t i = 0; i < cLanguages; ++i) {
        PutU32(bytes, dwData + 16 * i, 0x100000 + 0x1000 * i);
        PutU32(bytes, dwData + 16 * i + 4, 0x1000);
    }
    return bytes;
}

// Two fan-outs in one small file, each within its own limit: 64 import
// descriptors whose thunk arrays start one entry apart in one array of 4096
// thunks, each naming its array as both of its own, beside 640 data entries
// each naming zero-filled pages of their own. Each alone stays within the
// output's fixed allowance; both together must as well.
ByteVector ImportsAndResourcesFanOut() {
    constexpr std::uint32_t kImportRva = 0x1100000;
    constexpr std::uint32_t kDescriptors = 64;
    constexpr std::uint32_t kThunks = 4096;
    constexpr std::uint32_t kName = (kDescriptors + 1) * 20;
    constexpr std::uint32_t kArray = kName + 8;
    ByteVector imports(kArray + (kThunks + 1) * 4);
    for (std::uint32_t i = 0; i < kDescriptors; ++i) {
        PutU32(imports, i * 20, kImportRva + kArray + 4 * i);
        PutU32(imports, i * 20 + 12, kImportRva + kName);
        PutU32(imports, i * 20 + 16, kImportRva + kArray + 4 * i);
    }
    imports[kName] = 'D';
    for (std::uint32_t i = 0; i < kThunks; ++i)
        PutU32(imports, kArray + 4 * i, 0x80000001);
    CPeBuilder builder;
    AddRawResourceSection(builder, kRawResourceRva, DataEntriesOfTheirOwnZeroPages(640));
    builder.AddSection(
        {.m_strName = ".idata", .m_dwVirtualAddress = kImportRva, .m_data = imports});
    builder.SetDataDirectory(1, kImportRva, (kDescriptors + 1) * 20);
    builder.SetSizeOfImage(0x1200000);
    return builder.Build();
}

// A root claiming 0xFFFF entries of which the file holds one: the rest lie
// in the zero-filled pages of a section far larger in memory than in the
// file, entries of zeros that each name the root as a data entry.
ByteVector EntriesInZeroPages() {
    ByteVector bytes(16 + 8);
    PutU16(bytes, 14, 0xFFFF);
    PutU32(bytes, 16, 10);
    CPeBuilder builder;
    builder.AddSection({.m_strName = ".rsrc",
                        .m_dwVirtualAddress = kRawResourceRva,
                        .m_dwVirtualSize = 0x80000,
                        .m_data = bytes});
    builder.SetDataDirectory(2, kRawResourceRva, 0x80000);
    return builder.Build();
}

// 255 types whose directories start 8 bytes apart inside one run of entries
// that all name one data entry: each directory's header is the two entries
// before its first, whose counts claim some 0x5000 entries, and its entries
// are all but one of the last one's. Walked one by one, 255 lists of the same
// entries, cut at the walk's limit.
ByteVector OverlappingDirectories() {
    constexpr std::uint16_t kTypes = 0xFF;
    constexpr std::uint32_t kFirst = 16 + 8 * kTypes;
    constexpr std::uint32_t kEntries = 0x800;
    constexpr std::uint32_t kData = kFirst + 8 * kTypes + 16 + 8 * kEntries;
    ByteVector bytes(kData + 16 + 16);
    PutDirectory(bytes, 0, kTypes, 10, [](std::uint32_t i) { return kHighBit | (kFirst + 8 * i); });
    // Every directory's header is the 16 bytes before its first entry: the
    // entries of the one before it. Each entry names the data entry.
    for (std::uint32_t i = 0; i < kTypes + kEntries; ++i) {
        PutU32(bytes, kFirst + 8 * i, 0x00080000u);
        PutU32(bytes, kFirst + 8 * i + 4, kData);
    }
    PutU32(bytes, kData, kRawResourceRva + kData + 16);
    PutU32(bytes, kData + 4, 16);
    return bytes;
}

// The name's length word fills the last two bytes, 0x28 and 0x29, so its 65535 characters would
// start exactly where the section ends.
ByteVector NameOffTheEnd() {
    ByteVector bytes(0x2A);
    PutU16(bytes, 12, 1);
    PutU32(bytes, 16, kHighBit | 0x28);
    PutU32(bytes, 20, kHighBit);
    PutU16(bytes, 0x28, 0xFFFF);
    return bytes;
}

ByteVector SampleCom(void (*forge)(CPeBuilder&, std::uint32_t)) {
    CPeBuilder builder = BuildResourceSampleImage();
    forge(builder, builder.Layout().m_rawDataOffsets.at(2));
    return builder.Build();
}

ByteVector CertificateRecord(std::uint32_t dwLength) {
    ByteVector bytes(16, 0x30);
    PutU32(bytes, 0, dwLength);
    PutU16(bytes, 6, 2);
    return bytes;
}
} // namespace

std::vector<CBrokenImage> BrokenResourceImages() {
    // The sample's first type entry lies at 0x10 and its data entries follow
    // the directories; the root's first entry is the bitmap's type.
    return {
        {"ResourceRootLoopsToItself", kLoads,
         [] { return SampleWith(kSampleResourceRva + 0x14, kHighBit | 0); }},
        {"ResourceEntriesFanOut", kLoads, [] { return RawResources(FanOut()); }},
        {"ResourceSubdirectoriesShared", kLoads,
         [] { return RawResources(SharedSubdirectories()); }},
        {"ResourceDataReachesFarIntoTheImage", kLoads,
         [] { return RawResources(DataReachingFar(), 0xFFFFFFFF); }},
        {"ResourceDataEntriesOfTheirOwnZeroPages", kLoads,
         [] { return RawResources(DataEntriesOfTheirOwnZeroPages(), 0x1200000); }},
        {"ResourceEntriesInZeroPages", kLoads, EntriesInZeroPages},
        {"ImportsAndResourcesFanOutTogether", kLoads, ImportsAndResourcesFanOut},
        {"ResourceDirectoriesOverlap", kLoads,
         [] { return RawResources(OverlappingDirectories()); }},
        {"ResourceNameRunsOffTheEnd", kLoads, [] { return RawResources(NameOffTheEnd()); }},
        {"ResourceEntryCountsMax", kLoads,
         [] { return SampleWith(kSampleResourceRva + 12, 0xFFFFFFFF); }},
        {"ResourceOffsetBeyondSection", kLoads,
         [] { return SampleWith(kSampleResourceRva + 0x14, kHighBit | 0x7FFFFFF0); }},
        {"ResourceRootCutShort", kLoads, [] { return RawResources(ByteVector(10)); }},
        {"CertificateLengthZero", kLoads,
         [] { return AppendCertificateTable(BuildResourceSampleImage(), CertificateRecord(0)); }},
        {"CertificateLengthBeyondTable", kLoads,
         [] {
             return AppendCertificateTable(BuildResourceSampleImage(),
                                           CertificateRecord(0xFFFFFFF8));
         }},
        {"CertificateTableBeyondFile", kLoads,
         [] {
             CPeBuilder builder = BuildResourceSampleImage();
             builder.SetDataDirectory(4, 0x7FFFFFF0, 0x100);
             return builder.Build();
         }},
        {"MetadataStreamCountMax", kLoads,
         [] {
             return SampleCom([](CPeBuilder& builder, std::uint32_t dwRaw) {
                 builder.PokeU16(dwRaw + 72 + 16 + 12 + 2, 0xFFFF);
             });
         }},
        {"MetadataVersionLengthMax", kLoads,
         [] {
             return SampleCom([](CPeBuilder& builder, std::uint32_t dwRaw) {
                 builder.PokeU32(dwRaw + 72 + 12, 0xFFFFFFFF);
             });
         }},
        {"MetadataRvaBeyondImage", kLoads,
         [] {
             return SampleCom([](CPeBuilder& builder, std::uint32_t dwRaw) {
                 builder.PokeU32(dwRaw + 8, 0xFFFFFFF0);
             });
         }},
    };
}
