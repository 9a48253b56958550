/*
 * Configures a CPeBuilder for each odd image shape and returns it unbuilt, so a caller can still
 * change it before Build. Most shapes come from header fields that disagree with the data really
 * placed, which works because the builder writes overridden fields as given and sizes the file
 * from the data.
 */
#include "MappedImages.h"

using namespace pe_layout;

namespace mapped_images {
namespace {
constexpr std::uint32_t kClaimedRawSize = 0x100000;

// Name, VirtualSize, VirtualAddress, SizeOfRawData and PointerToRawData: all
// of a section header that the layout reads.
ByteVector MappedSectionHeader() {
    // Ends right after PointerToRawData, so poking it leaves the bytes behind that field alone.
    ByteVector header(section_header::kPointerToRawData + 4, 0);
    PutText(header, section_header::kName, ".sys");
    PutU32(header, section_header::kVirtualSize, kMappedSize);
    PutU32(header, section_header::kVirtualAddress, kMappedRva);
    PutU32(header, section_header::kSizeOfRawData, kMappedSize);
    PutU32(header, section_header::kPointerToRawData, kMappedRawOffset);
    return header;
}

CSectionSpec MappedSection() {
    return {.m_strName = ".mapped",
            .m_dwVirtualAddress = kMappedRva,
            .m_data = ByteVector(kMappedSize, kMappedByte),
            .m_dwPointerToRawData = kMappedRawOffset};
}
} // namespace

CPeBuilder SectionTableAfterOptionalHeader(std::uint16_t wSizeOfOptionalHeader) {
    CPeBuilder builder;
    // Has no data, so the far raw pointer reaches the header without enlarging the file.
    builder.AddSection({.m_strName = ".views",
                        .m_dwVirtualAddress = kViewsSectionRva,
                        .m_dwVirtualSize = 0x1000,
                        .m_dwPointerToRawData = 0x7FFFFF00,
                        .m_dwSizeOfRawData = 0x1000});
    builder.AddSection(MappedSection()); // its data; the views do not count its header
    // The builder still writes both section headers; this changes just the count field.
    builder.SetNumberOfSections(1).SetSizeOfOptionalHeader(wSizeOfOptionalHeader);
    // Over the optional header's first fields when SizeOfOptionalHeader is
    // small; none of them is one that the layout reads.
    builder.PokeBytes(builder.Layout().m_dwOptionalHeaderOffset + wSizeOfOptionalHeader,
                      MappedSectionHeader());
    return builder;
}

// The optional header starts at 4 + 24 = 28, and its SectionAlignment 32 bytes further at 60,
// which is where e_lfanew lies. Build writes e_lfanew last, so SectionAlignment must be 4 as well
// or it would be overwritten.
CPeBuilder TinyImage(std::uint32_t dwSizeOfImage) {
    CPeBuilder builder;
    builder.SetLfanew(4).SetSectionAlignment(4).SetFileAlignment(4);
    builder.SetSizeOfImage(dwSizeOfImage).Truncate(kTinyFileSize);
    return builder;
}

// The raw offset is explicit, so it does not move with the file alignment; the padded
// SizeOfRawData does.
CPeBuilder AlignedImage(std::uint32_t dwSectionAlignment, std::uint32_t dwFileAlignment) {
    CPeBuilder builder;
    builder.SetSectionAlignment(dwSectionAlignment).SetFileAlignment(dwFileAlignment);
    builder.AddSection(MappedSection());
    return builder;
}

CPeBuilder HeadersCutAt(std::uint32_t cbFile) {
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(0x30, 0xCC)});
    builder.Truncate(cbFile);
    return builder;
}

CPeBuilder RawDataPastTheFile(RawDataClaim eClaim) {
    CPeBuilder builder;
    builder.AddSection(
        {.m_strName = ".first", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(0x200, 0x11)});
    builder.AddSection({.m_strName = ".second",
                        .m_dwVirtualAddress = 0x2000,
                        .m_dwVirtualSize = 0x2000,
                        .m_data = ByteVector(0x1000, 0x22)});
    switch (eClaim) {
    case RawDataClaim::FirstCutByItsExtent:
        // The claim alters the header field alone: the second section's placement and the file's
        // size follow m_data.
        builder.Section(0).m_dwSizeOfRawData = kClaimedRawSize;
        break;
    case RawDataClaim::SecondCutByTheImage:
        builder.Section(1).m_dwSizeOfRawData = kClaimedRawSize;
        // Leaves 0x2E00 - 0x2000 = 0xE00 bytes of room, less than the 0x1000 in the file.
        builder.SetSizeOfImage(0x2E00);
        break;
    case RawDataClaim::SecondBeyondTheImage:
        builder.Section(1).m_dwSizeOfRawData = kClaimedRawSize;
        builder.SetSizeOfImage(0x2000);
        break;
    case RawDataClaim::SecondPastTheFile:
        // The VirtualSize of 0x2000 is twice the data present, and the larger claim does not limit
        // it.
        builder.Section(1).m_dwSizeOfRawData = kClaimedRawSize;
        break;
    }
    return builder;
}
} // namespace mapped_images
