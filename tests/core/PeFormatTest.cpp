// The parser's format table against the builder's own layout: two tables
// written apart, so a wrong offset in either shows here.

#include "PeLayout.h"

#include "cmn/ImageReader.h"
#include "cmn/PeFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {
// One row of the comparison. Offsets, sizes, a field width and a flag all share it because each
// fits an unsigned 32-bit value; the name only serves to tell which row failed.
struct COffsetPair {
    const char* pszName;
    std::uint32_t dwFormat;
    std::uint32_t dwLayout;
};

TEST(PeFormat, AgreesWithTheBuildersLayout) {
    namespace fmt = pe;
    namespace lay = pe_layout;
    // The second column comes from the parser's headers and the third from the builder's, never
    // both from one side, or the row would compare a table with itself. A field left out of this
    // list is not compared by the loop.
    const COffsetPair kPairs[] = {
        {"e_lfanew", fmt::dos_header::kLfanew.dwOffset, lay::kLfanewOffset},
        {"DOS header size", fmt::dos_header::kSize, lay::kDosHeaderSize},
        {"FileHeader", fmt::nt_headers::kFileHeader.dwOffset, lay::kFileHeaderOffset},
        {"OptionalHeader", fmt::nt_headers::kOptionalHeader.dwOffset, lay::kOptionalHeaderOffset},
        {"section table", fmt::nt_headers::kSize, lay::kSectionTableOffset},
        {"file header size", fmt::file_header::kSize, lay::kFileHeaderSize},
        {"NumberOfSections", fmt::file_header::kNumberOfSections.dwOffset,
         lay::file_header::kNumberOfSections},
        {"SizeOfOptionalHeader", fmt::file_header::kSizeOfOptionalHeader.dwOffset,
         lay::file_header::kSizeOfOptionalHeader},
        {"file Characteristics", fmt::file_header::kCharacteristics.dwOffset,
         lay::file_header::kCharacteristics},
        {"optional header size", fmt::optional_header::kSize, lay::kOptionalHeaderSize},
        {"AddressOfEntryPoint", fmt::optional_header::kAddressOfEntryPoint.dwOffset,
         lay::optional_header::kAddressOfEntryPoint},
        {"ImageBase", fmt::optional_header::kImageBase.dwOffset, lay::optional_header::kImageBase},
        {"SectionAlignment", fmt::optional_header::kSectionAlignment.dwOffset,
         lay::optional_header::kSectionAlignment},
        {"FileAlignment", fmt::optional_header::kFileAlignment.dwOffset,
         lay::optional_header::kFileAlignment},
        {"SizeOfImage", fmt::optional_header::kSizeOfImage.dwOffset,
         lay::optional_header::kSizeOfImage},
        {"SizeOfHeaders", fmt::optional_header::kSizeOfHeaders.dwOffset,
         lay::optional_header::kSizeOfHeaders},
        {"Subsystem", fmt::optional_header::kSubsystem.dwOffset, lay::optional_header::kSubsystem},
        {"NumberOfRvaAndSizes", fmt::optional_header::kNumberOfRvaAndSizes.dwOffset,
         lay::optional_header::kNumberOfRvaAndSizes},
        {"DataDirectory", fmt::optional_header::kDataDirectory.dwOffset,
         lay::optional_header::kDataDirectory},
        {"data directory size", fmt::data_directory::kSize, lay::kDataDirectorySize},
        {"section header size", fmt::section_header::kSize, lay::kSectionHeaderSize},
        {"section Name width", fmt::section_header::kName.cbWidth, lay::kSectionNameSize},
        {"VirtualSize", fmt::section_header::kVirtualSize.dwOffset,
         lay::section_header::kVirtualSize},
        {"VirtualAddress", fmt::section_header::kVirtualAddress.dwOffset,
         lay::section_header::kVirtualAddress},
        {"SizeOfRawData", fmt::section_header::kSizeOfRawData.dwOffset,
         lay::section_header::kSizeOfRawData},
        {"PointerToRawData", fmt::section_header::kPointerToRawData.dwOffset,
         lay::section_header::kPointerToRawData},
        {"section Characteristics", fmt::section_header::kCharacteristics.dwOffset,
         lay::section_header::kCharacteristics},
        {"import descriptor size", fmt::import_descriptor::kSize, lay::kImportDescriptorSize},
        {"export directory size", fmt::export_directory::kSize, lay::kExportDirectorySize},
        {"relocation block header", fmt::relocation_block::kHeaderSize,
         lay::kRelocationBlockHeaderSize},
        {"ordinal flag", fmt::thunk::kOrdinalFlag, lay::kOrdinalFlag},
    };
    // EXPECT rather than ASSERT, so one wrong offset does not hide the rows after it.
    for (const COffsetPair& pair : kPairs)
        EXPECT_EQ(pair.dwFormat, pair.dwLayout) << pair.pszName;
    // These are a count and indices into the data directory array, not byte positions, so they are
    // compared one by one outside the table.
    EXPECT_EQ(fmt::data_directory::kCount, lay::kDataDirectoryCount);
    EXPECT_EQ(fmt::data_directory::kImport, lay::kImportDirectory);
    EXPECT_EQ(fmt::data_directory::kExport, lay::kExportDirectory);
    EXPECT_EQ(fmt::data_directory::kBaseReloc, lay::kBaseRelocationDirectory);
}

TEST(PeFormat, Pe32PlusAgreesWithTheBuildersLayout) {
    namespace fmt = pe;
    namespace lay = pe_layout;
    const COffsetPair kPairs[] = {
        {"optional header size", fmt::optional_header64::kSize, lay::kOptionalHeader64Size},
        {"Magic", fmt::kMagicPe32Plus, lay::kMagicPe32Plus},
        {"AMD64", fmt::kMachineAmd64, lay::kMachineAmd64},
        {"ImageBase", fmt::optional_header64::kImageBase.dwOffset,
         lay::optional_header64::kImageBase},
        {"ImageBase width", fmt::optional_header64::kImageBase.cbWidth, 8},
        {"SectionAlignment", fmt::optional_header64::kSectionAlignment.dwOffset,
         lay::optional_header::kSectionAlignment},
        {"SizeOfImage", fmt::optional_header64::kSizeOfImage.dwOffset,
         lay::optional_header::kSizeOfImage},
        {"Subsystem", fmt::optional_header64::kSubsystem.dwOffset,
         lay::optional_header::kSubsystem},
        {"SizeOfStackReserve", fmt::optional_header64::kSizeOfStackReserve.dwOffset,
         lay::optional_header64::kSizeOfStackReserve},
        {"SizeOfStackCommit", fmt::optional_header64::kSizeOfStackCommit.dwOffset,
         lay::optional_header64::kSizeOfStackCommit},
        {"SizeOfHeapReserve", fmt::optional_header64::kSizeOfHeapReserve.dwOffset,
         lay::optional_header64::kSizeOfHeapReserve},
        {"SizeOfHeapCommit", fmt::optional_header64::kSizeOfHeapCommit.dwOffset,
         lay::optional_header64::kSizeOfHeapCommit},
        {"LoaderFlags", fmt::optional_header64::kLoaderFlags.dwOffset,
         lay::optional_header64::kLoaderFlags},
        {"NumberOfRvaAndSizes", fmt::optional_header64::kNumberOfRvaAndSizes.dwOffset,
         lay::optional_header64::kNumberOfRvaAndSizes},
        {"DataDirectory", fmt::optional_header64::kDataDirectory.dwOffset,
         lay::optional_header64::kDataDirectory},
        {"thunk size", fmt::thunk64::kSize, 8},
    };
    for (const COffsetPair& pair : kPairs)
        EXPECT_EQ(pair.dwFormat, pair.dwLayout) << pair.pszName;
    EXPECT_EQ(fmt::thunk64::kOrdinalFlag, std::uint64_t{1} << 63);
}

// A record is taken whole or not at all, and no field reads past it.
TEST(ImageRecord, IsWholeOrNoneAndReadsNothingBeyondItsEnd) {
    // Each byte holds its own position plus one, so a value read back tells which bytes it came
    // from: a 3 can only come from offset 2.
    const std::array<std::uint8_t, 8> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const CImageReader image(bytes.data(), bytes.size());
    // The buffer holds 8 bytes and 1 + 8 = 9, so this record would end one byte too far.
    EXPECT_FALSE(CImageRecord::At(image, 1, 8));
    // In 64 bits this offset plus 8 wraps to 0, so a bounds check that merely adds the two would
    // let it through.
    EXPECT_FALSE(CImageRecord::At(image, 0xFFFFFFFFFFFFFFF8u, 8));
    // The record covers offsets 2 to 5, the values 3, 4, 5 and 6. Two more bytes of the buffer lie
    // behind it, so a read past the record would find real data instead of failing by chance.
    auto record = CImageRecord::At(image, 2, 4);
    ASSERT_TRUE(record);
    constexpr pe::CField kWhole{0, 4};
    constexpr pe::CField kHigh{2, 2};
    constexpr pe::CField kPastTheEnd{2, 4}; // bytes 6 and 7 are in the buffer, not the record
    constexpr pe::CField kOddWidth{0, 3};   // no number is 3 bytes wide
    // Numbers are little-endian: the bytes 3, 4, 5, 6 read as 0x06050403.
    EXPECT_EQ((*record)[kWhole], 0x06050403u);
    // A field's offset counts from the start of the record, not of the buffer: 2 + 2 = 4, where
    // the values 5 and 6 lie.
    EXPECT_EQ((*record)[kHigh], 0x0605u);
    // The field would need 2 + 4 = 6 bytes of a 4-byte record. It reads as 0, not as the
    // 0x08070605 that the buffer holds there and not as a part of it.
    EXPECT_EQ((*record)[kPastTheEnd], 0u);
    EXPECT_EQ((*record)[kOddWidth], 0u);
}
} // namespace
