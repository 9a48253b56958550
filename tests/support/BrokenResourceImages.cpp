/*
 * Makes broken files for resources, certificates and the .NET header. Some cases patch a field of
 * a sound sample, others replace the whole resource section with raw bytes or append a forged
 * certificate record. The table holds only lambdas, so a file is built when its case asks for it.
 */
#include "BrokenResourceImages.h"

#include "ComBuilder.h"
#include "ResourceImages.h"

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
ByteVector RawResources(ByteVector bytes) {
    CPeBuilder builder;
    AddRawResourceSection(builder, 0x2000, std::move(bytes));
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
             // Already a multiple of 8, so aligning keeps it; added to an offset of 8 or more it
             // wraps past 32 bits.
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
                 // 72 bytes of CLI header, 16 up to the version text, 12 of text and 2 of flags
                 // put the stream count at 102; a sample with a longer version text would move it.
                 builder.PokeU16(dwRaw + 72 + 16 + 12 + 2, 0xFFFF);
             });
         }},
        {"MetadataVersionLengthMax", kLoads,
         [] {
             return SampleCom([](CPeBuilder& builder, std::uint32_t dwRaw) {
                 // Rounding this length up to a multiple of 4 in 32 bits gives 0.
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
