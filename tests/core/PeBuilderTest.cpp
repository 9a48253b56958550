// The builder is the tests' source of truth, so its bytes are checked here by
// reading them directly, never through the image parser.

#include "PeBuilder.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace pe_layout;

namespace {
// Builds images with CPeBuilder and compares fields and byte ranges of the result with fixed
// numbers. These constants are offsets in an image whose headers start at 0x80, the builder's
// default; tests that move the headers work out their own. Section and Pattern supply the input,
// and two parameterised suites cover single-field changes and header offsets the builder does not
// place. A builder is set up first and Build then makes the bytes; it can be changed and built
// again, with its earlier settings still in force.
constexpr std::uint32_t kNt = 0x80;
constexpr std::uint32_t kFile = kNt + 4;
// The 4-byte signature and the 20-byte file header come first, which puts the optional header at
// 0x98.
constexpr std::uint32_t kOpt = kNt + 24;
// A PE32 optional header takes 224 bytes: 96 of fields, then 16 data directories of 8 bytes each.
constexpr std::uint32_t kTable = kNt + 24 + 224; // 0x178

// Fills in three members and leaves the others at the defaults of CSectionSpec; a test that needs
// a forged size or pointer sets it on the result before adding it.
CSectionSpec Section(std::string strName, std::uint32_t dwVa, ByteVector data) {
    CSectionSpec section;
    section.m_strName = std::move(strName);
    section.m_dwVirtualAddress = dwVa;
    section.m_data = std::move(data);
    return section;
}

// Counts up from the seed and wraps at 256, so Pattern(0x401, 7) reaches 0xFF at index 248 and
// goes on with 0. Data that lands a few bytes off does not compare equal.
ByteVector Pattern(std::size_t cb, std::uint8_t bSeed) {
    ByteVector bytes(cb);
    for (std::size_t i = 0; i < cb; ++i)
        bytes[i] = static_cast<std::uint8_t>(bSeed + i);
    return bytes;
}

// Looks at each offset, aligned or not, since misplaced headers could start anywhere. Adding 4 to
// i, rather than subtracting it from the size, keeps the bound right for fewer than four bytes.
bool ContainsNtSignature(const ByteVector& bytes) {
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (GetU32(bytes, i) == kNtSignature)
            return true;
    return false;
}
} // namespace

TEST(PeBuilderTest, DefaultImageIsAValidMinimalPe32) {
    ByteVector bytes = CPeBuilder().Build();

    ASSERT_EQ(bytes.size(), 0x200u); // headers rounded up to FileAlignment
    EXPECT_EQ(bytes[0], 'M');
    EXPECT_EQ(bytes[1], 'Z');
    EXPECT_EQ(GetU32(bytes, 0x3C), 0x80u);
    // "PE" and two zero bytes, read as a little-endian number.
    EXPECT_EQ(GetU32(bytes, 0x80), 0x00004550u);
    EXPECT_EQ(GetU16(bytes, kFile + 0), 0x014C);
    EXPECT_EQ(GetU16(bytes, kFile + 2), 0);
    EXPECT_EQ(GetU16(bytes, kFile + 16), 224);
    // EXECUTABLE_IMAGE (0x0002) and 32BIT_MACHINE (0x0100).
    EXPECT_EQ(GetU16(bytes, kFile + 18), 0x0102);
    EXPECT_EQ(GetU16(bytes, kOpt + 0), 0x010B);
    EXPECT_EQ(GetU32(bytes, kOpt + 28), 0x00400000u);
    EXPECT_EQ(GetU32(bytes, kOpt + 32), 0x1000u);
    EXPECT_EQ(GetU32(bytes, kOpt + 36), 0x200u);
    // With no sections the image is just the headers, 0x200 bytes, rounded up to the
    // SectionAlignment of 0x1000.
    EXPECT_EQ(GetU32(bytes, kOpt + 56), 0x1000u); // SizeOfImage
    EXPECT_EQ(GetU32(bytes, kOpt + 60), 0x200u);  // SizeOfHeaders
    EXPECT_EQ(GetU16(bytes, kOpt + 68), 3);
    EXPECT_EQ(GetU32(bytes, kOpt + 92), 16u);
    // Covers the 16 directories of 8 bytes, four bytes at a time, from offset 96 of the optional
    // header.
    for (std::uint32_t i = 0; i < 16 * 8; i += 4)
        EXPECT_EQ(GetU32(bytes, kOpt + 96 + i), 0u) << "data directory byte " << i;
}

TEST(PeBuilderTest, SectionTableFollowsTheOptionalHeaderAndRawDataIsFileAligned) {
    CPeBuilder builder;
    CSectionSpec text = Section(".text", 0x1000, Pattern(0x10, 1));
    text.m_dwCharacteristics = kSectionCode | kSectionExecute | kSectionRead;
    builder.AddSection(text);
    // Both values sit one past a boundary: nine characters for a name field of eight, and 0x401
    // bytes where 0x400 would fill two file-alignment units exactly.
    CSectionSpec data = Section(".longname", 0x2000, Pattern(0x401, 7));
    // Larger than the data, to show that a size set explicitly wins over the data's length and
    // decides SizeOfImage.
    data.m_dwVirtualSize = 0x3000;
    builder.AddSection(data);
    ByteVector bytes = builder.Build();

    EXPECT_EQ(GetU16(bytes, kFile + 2), 2);
    const ByteVector textName(bytes.begin() + kTable, bytes.begin() + kTable + 8);
    EXPECT_EQ(textName, (ByteVector{'.', 't', 'e', 'x', 't', 0, 0, 0}));
    EXPECT_EQ(GetU32(bytes, kTable + 8), 0x10u); // VirtualSize from the data
    EXPECT_EQ(GetU32(bytes, kTable + 12), 0x1000u);
    EXPECT_EQ(GetU32(bytes, kTable + 16), 0x200u); // SizeOfRawData
    EXPECT_EQ(GetU32(bytes, kTable + 20), 0x200u); // PointerToRawData = SizeOfHeaders
    // Code (0x20), execute (0x20000000) and read (0x40000000) together.
    EXPECT_EQ(GetU32(bytes, kTable + 36), 0x60000020u);

    // A section header is 40 bytes long.
    const std::uint32_t dwSecond = kTable + 40;
    const ByteVector longName(bytes.begin() + dwSecond, bytes.begin() + dwSecond + 8);
    EXPECT_EQ(longName, (ByteVector{'.', 'l', 'o', 'n', 'g', 'n', 'a', 'm'})); // no terminator
    EXPECT_EQ(GetU32(bytes, dwSecond + 8), 0x3000u);
    EXPECT_EQ(GetU32(bytes, dwSecond + 16), 0x600u); // 0x401 rounded up
    // The first section's raw data starts at 0x200 and takes 0x200 bytes, so the second follows at
    // 0x400 and ends at 0xA00, the size of the file.
    EXPECT_EQ(GetU32(bytes, dwSecond + 20), 0x400u);

    ASSERT_EQ(bytes.size(), 0xA00u);
    EXPECT_EQ(ByteVector(bytes.begin() + 0x200, bytes.begin() + 0x210), Pattern(0x10, 1));
    EXPECT_EQ(ByteVector(bytes.begin() + 0x400, bytes.begin() + 0x801), Pattern(0x401, 7));
    EXPECT_EQ(GetU32(bytes, kOpt + 56), 0x5000u); // 0x2000 + 0x3000
    EXPECT_EQ(GetU32(bytes, kOpt + 4), 0x200u);   // SizeOfCode: the code section only
    EXPECT_EQ(GetU32(bytes, kOpt + 20), 0x1000u); // BaseOfCode

    // Other tests take their poke offsets from Layout, so it has to agree with the bytes checked
    // above.
    CPeLayout layout = builder.Layout();
    EXPECT_EQ(layout.m_dwSectionTableOffset, kTable);
    EXPECT_EQ(layout.m_rawDataOffsets, (std::vector<std::uint32_t>{0x200, 0x400}));
    EXPECT_EQ(layout.m_rawDataSizes, (std::vector<std::uint32_t>{0x200, 0x600}));
}

TEST(PeBuilderTest, SectionWithoutDataHasNoRawDataAndStillCountsInTheImage) {
    CPeBuilder builder;
    CSectionSpec bss = Section(".bss", 0x1000, {});
    bss.m_dwVirtualSize = 0x1800;
    builder.AddSection(bss);
    ByteVector bytes = builder.Build();

    EXPECT_EQ(bytes.size(), 0x200u);
    EXPECT_EQ(GetU32(bytes, kTable + 16), 0u);
    EXPECT_EQ(GetU32(bytes, kTable + 20), 0u);
    // 0x1000 + 0x1800 is 0x2800, which rounds up to 0x3000 although the file holds no byte of the
    // section.
    EXPECT_EQ(GetU32(bytes, kOpt + 56), 0x3000u);
}

// Each setter must change its own field and nothing else: the image built with
// it differs from the plain one only inside that field.
struct CFieldOverrideCase {
    // Also becomes part of the test's name, so it must be unique in the list and made of letters
    // and digits.
    const char* pszName;
    std::function<void(CPeBuilder&)> apply;
    std::uint32_t dwOffset;
    // 2 or 4. The test reads 16 bits for 2 and 32 bits for any other width.
    std::uint32_t cbWidth;
    std::uint32_t dwExpected;
};

// googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const CFieldOverrideCase& c, std::ostream* pStream) {
    *pStream << c.pszName;
}

class PeBuilderFieldOverrideTest : public ::testing::TestWithParam<CFieldOverrideCase> {};

TEST_P(PeBuilderFieldOverrideTest, ChangesOnlyItsField) {
    const CFieldOverrideCase& c = GetParam();
    CPeBuilder plain;
    plain.AddSection(Section(".text", 0x1000, Pattern(0x40, 3)));
    // A copy, so both builders start with the same section and differ by the one call of apply.
    CPeBuilder changed = plain;
    c.apply(changed);
    ByteVector before = plain.Build();
    ByteVector after = changed.Build();

    // The loop below indexes both images by the same position. A setter that moved the layout or
    // changed the file's length therefore does not belong in this list.
    ASSERT_EQ(after.size(), before.size());
    const std::uint32_t dwValue =
        c.cbWidth == 2 ? GetU16(after, c.dwOffset) : GetU32(after, c.dwOffset);
    EXPECT_EQ(dwValue, c.dwExpected);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The field is the half-open range from dwOffset to dwOffset + cbWidth: for Machine, bytes
        // 0x84 and 0x85 may differ and 0x86 may not.
        if (i < c.dwOffset || i >= c.dwOffset + c.cbWidth) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i << " changed as well";
        }
    }
}

// Directory offsets are 96 + 8 * index for the RVA and 4 more for the size: 100 for the size of
// entry 0, 136 for the RVA of entry 5. Those two cases leave the other half at 0, as in the plain
// image, so that one field changes. The U16 case sets the subsystem twice and expects the raw
// override, 9, to win over the setter's 2. The poke at 0x210 falls inside the section's data,
// which starts at 0x200.
INSTANTIATE_TEST_SUITE_P(
    Headers, PeBuilderFieldOverrideTest,
    ::testing::Values(
        CFieldOverrideCase{"DosMagic", [](CPeBuilder& b) { b.SetDosMagic(0x4D5A); }, 0, 2, 0x4D5A},
        CFieldOverrideCase{"NtSignature", [](CPeBuilder& b) { b.SetNtSignature(0x00014550); }, kNt,
                           4, 0x00014550},
        CFieldOverrideCase{"Machine", [](CPeBuilder& b) { b.SetMachine(0x8664); }, kFile, 2,
                           0x8664},
        CFieldOverrideCase{"NumberOfSections", [](CPeBuilder& b) { b.SetNumberOfSections(65535); },
                           kFile + 2, 2, 65535},
        CFieldOverrideCase{"TimeDateStamp", [](CPeBuilder& b) { b.SetTimeDateStamp(0x6553F100); },
                           kFile + 4, 4, 0x6553F100},
        CFieldOverrideCase{"SizeOfOptionalHeader",
                           [](CPeBuilder& b) { b.SetSizeOfOptionalHeader(0xF0); }, kFile + 16, 2,
                           0xF0},
        CFieldOverrideCase{"Characteristics", [](CPeBuilder& b) { b.SetCharacteristics(0x2102); },
                           kFile + 18, 2, 0x2102},
        CFieldOverrideCase{"Magic", [](CPeBuilder& b) { b.SetMagic(0x020B); }, kOpt, 2, 0x020B},
        CFieldOverrideCase{"EntryPoint", [](CPeBuilder& b) { b.SetEntryPoint(0x1010); }, kOpt + 16,
                           4, 0x1010},
        CFieldOverrideCase{"ImageBase", [](CPeBuilder& b) { b.SetImageBase(0x10000000); },
                           kOpt + 28, 4, 0x10000000},
        CFieldOverrideCase{"SizeOfImageZero", [](CPeBuilder& b) { b.SetSizeOfImage(0); }, kOpt + 56,
                           4, 0},
        CFieldOverrideCase{"SizeOfImageHuge", [](CPeBuilder& b) { b.SetSizeOfImage(0xFFFFFFFF); },
                           kOpt + 56, 4, 0xFFFFFFFF},
        CFieldOverrideCase{"SizeOfHeaders", [](CPeBuilder& b) { b.SetSizeOfHeaders(0x1234); },
                           kOpt + 60, 4, 0x1234},
        CFieldOverrideCase{"Subsystem", [](CPeBuilder& b) { b.SetSubsystem(2); }, kOpt + 68, 2, 2},
        CFieldOverrideCase{"DllCharacteristics",
                           [](CPeBuilder& b) { b.SetDllCharacteristics(0x0140); }, kOpt + 70, 2,
                           0x0140},
        CFieldOverrideCase{"ExportDirectorySize",
                           [](CPeBuilder& b) { b.SetDataDirectory(0, 0, 0x28); }, kOpt + 100, 4,
                           0x28},
        CFieldOverrideCase{"RelocationDirectory",
                           [](CPeBuilder& b) { b.SetDataDirectory(5, 0x3000, 0); }, kOpt + 136, 4,
                           0x3000},
        CFieldOverrideCase{"OptionalHeaderU32",
                           [](CPeBuilder& b) { b.SetOptionalHeaderU32(64, 0xDEADBEEF); }, kOpt + 64,
                           4, 0xDEADBEEF},
        CFieldOverrideCase{"OptionalHeaderU16OverSetter",
                           [](CPeBuilder& b) { b.SetSubsystem(2).SetOptionalHeaderU16(68, 9); },
                           kOpt + 68, 2, 9},
        CFieldOverrideCase{"SectionCharacteristics",
                           [](CPeBuilder& b) { b.Section(0).m_dwCharacteristics = 0xC0000040; },
                           kTable + 36, 4, 0xC0000040},
        CFieldOverrideCase{"SizeOfRawDataForged",
                           [](CPeBuilder& b) { b.Section(0).m_dwSizeOfRawData = 0x10000; },
                           kTable + 16, 4, 0x10000},
        CFieldOverrideCase{"PokeU32", [](CPeBuilder& b) { b.PokeU32(0x210, 0x11223344); }, 0x210, 4,
                           0x11223344}),
    [](const ::testing::TestParamInfo<CFieldOverrideCase>& paramInfo) {
        return paramInfo.param.pszName;
    });

TEST(PeBuilderTest, LfanewMovesTheNtHeadersAndTheSectionTable) {
    CPeBuilder builder;
    builder.SetLfanew(0x300);
    builder.AddSection(Section(".data", 0x1000, Pattern(0x20, 9)));
    ByteVector bytes = builder.Build();

    EXPECT_EQ(GetU32(bytes, 0x3C), 0x300u);
    EXPECT_EQ(GetU32(bytes, 0x300), kNtSignature);
    EXPECT_EQ(GetU16(bytes, 0x304), 0x014C);
    const std::uint32_t dwTable = 0x300 + 24 + 224;
    EXPECT_EQ(GetU32(bytes, dwTable + 12), 0x1000u);
    // The table starts at 0x3F8 and its one entry ends at 0x420, which rounds up to 0x600.
    EXPECT_EQ(GetU32(bytes, 0x300 + 24 + 60), 0x600u); // SizeOfHeaders past the table
    EXPECT_EQ(GetU32(bytes, dwTable + 20), 0x600u);
    EXPECT_EQ(ByteVector(bytes.begin() + 0x600, bytes.begin() + 0x620), Pattern(0x20, 9));
}

TEST(PeBuilderTest, LfanewInsideTheDosHeaderStillLeavesBothDosFields) {
    // With the headers at 0x10 the optional header starts at 0x28, so the e_lfanew field at 0x3C
    // lies inside it, on BaseOfCode. The DOS field must survive that overlap, or nothing could
    // find the headers.
    ByteVector bytes = CPeBuilder().SetLfanew(0x10).Build();

    EXPECT_EQ(GetU16(bytes, 0), kDosMagic);
    EXPECT_EQ(GetU32(bytes, 0x3C), 0x10u);
    EXPECT_EQ(GetU32(bytes, 0x10), kNtSignature);
}

class PeBuilderUnplacedLfanewTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(PeBuilderUnplacedLfanewTest, WritesOnlyTheFieldAndNoNtHeaders) {
    CPeBuilder builder;
    builder.SetLfanew(GetParam());
    ByteVector bytes = builder.Build();

    EXPECT_EQ(GetU32(bytes, 0x3C), static_cast<std::uint32_t>(GetParam()));
    // The layout reports that the headers were left out; the search below confirms it in the
    // bytes.
    EXPECT_FALSE(builder.Layout().m_bNtHeadersWritten);
    EXPECT_FALSE(ContainsNtSignature(bytes));
    // The file keeps its normal size: an offset out of reach must not make it grow towards that
    // offset.
    EXPECT_EQ(bytes.size(), 0x200u);
}

// Negative offsets down to the lowest, and positive ones from the first value past the builder's
// limit up to the highest.
INSTANTIATE_TEST_SUITE_P(OutOfReach, PeBuilderUnplacedLfanewTest,
                         ::testing::Values(-1, -0x1000, INT32_MIN, CPeBuilder::kMaxPlacedLfanew + 1,
                                           0x7FFFFFFF),
                         [](const testing::TestParamInfo<std::int32_t>& paramInfo) {
                             // A test name cannot hold a minus sign, so the magnitude is written
                             // instead. Subtracting as unsigned works for INT32_MIN too, whose
                             // positive value does not fit a signed 32-bit number: the result is
                             // 0x80000000.
                             const auto dwValue = static_cast<std::uint32_t>(paramInfo.param);
                             return paramInfo.param < 0 ? "LfanewMinus0x" + HexName(0u - dwValue)
                                                        : "Lfanew0x" + HexName(dwValue);
                         });

TEST(PeBuilderTest, ForgedPointerToRawDataMovesTheDataOrLeavesItOut) {
    CPeBuilder inside;
    CSectionSpec moved = Section(".data", 0x1000, Pattern(0x10, 5));
    // Leaves a gap after the headers, which end at 0x200. The data takes one unit of 0x200 bytes
    // at 0x600, so the file ends at 0x800.
    moved.m_dwPointerToRawData = 0x600;
    inside.AddSection(moved);
    ByteVector bytes = inside.Build();
    EXPECT_EQ(GetU32(bytes, kTable + 20), 0x600u);
    ASSERT_EQ(bytes.size(), 0x800u);
    EXPECT_EQ(ByteVector(bytes.begin() + 0x600, bytes.begin() + 0x610), Pattern(0x10, 5));

    CPeBuilder outside;
    CSectionSpec missing = Section(".data", 0x1000, Pattern(0x10, 5));
    // Almost 4 GiB into the file. The builder writes the pointer into the header but does not grow
    // the file to reach it.
    missing.m_dwPointerToRawData = 0xFFFFFF00;
    outside.AddSection(missing);
    bytes = outside.Build();
    EXPECT_EQ(GetU32(bytes, kTable + 20), 0xFFFFFF00u);
    EXPECT_EQ(bytes.size(), 0x200u); // the header claims data the file lacks
}

TEST(PeBuilderTest, UnusableFileAlignmentIsWrittenButLaysOutAt0x200) {
    CPeBuilder builder;
    // Zero is no multiple to round up to, so the field in the header and the alignment used for
    // the layout have to part here.
    builder.SetFileAlignment(0);
    builder.AddSection(Section(".data", 0x1000, Pattern(0x10, 2)));
    ByteVector bytes = builder.Build();

    EXPECT_EQ(GetU32(bytes, kOpt + 36), 0u);
    EXPECT_EQ(GetU32(bytes, kTable + 20), 0x200u);
    EXPECT_EQ(ByteVector(bytes.begin() + 0x200, bytes.begin() + 0x210), Pattern(0x10, 2));
}

TEST(PeBuilderTest, PokesApplyAfterLayoutAndTruncateCutsLast) {
    CPeBuilder builder;
    // The first poke overwrites the signature the builder writes itself, which shows that pokes
    // come after the headers. The second ends at 0x3F2, past the normal end of 0x200.
    builder.PokeU32(kNt, 0).PokeU16(0x3F0, 0xBEEF).PokeU8(0x1FF, 0x7F);
    ByteVector bytes = builder.Build();
    EXPECT_EQ(GetU32(bytes, kNt), 0u);
    ASSERT_EQ(bytes.size(), 0x3F2u); // a poke past the end grows the file
    EXPECT_EQ(GetU16(bytes, 0x3F0), 0xBEEF);
    EXPECT_EQ(bytes[0x1FF], 0x7F);

    // The pokes are still recorded and run again in this build; cutting after them keeps the one
    // at 0x3F0 from bringing the file back to 0x3F2 bytes.
    builder.Truncate(0x90);
    bytes = builder.Build();
    ASSERT_EQ(bytes.size(), 0x90u);
    EXPECT_EQ(GetU32(bytes, 0x3C), 0x80u);

    EXPECT_EQ(CPeBuilder().Truncate(0x10000).Build().size(), 0x200u); // never grows
}

TEST(PeBuilderTest, DataDirectoryIndexOutsideTheArrayIsATestError) {
    CPeBuilder builder;
    // The 16 entries have indexes 0 to 15, so these are the nearest values on either side. The
    // setter itself throws, before any Build.
    EXPECT_THROW(builder.SetDataDirectory(16, 0, 0), std::out_of_range);
    EXPECT_THROW(builder.SetDataDirectory(-1, 0, 0), std::out_of_range);
}
