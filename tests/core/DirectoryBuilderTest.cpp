// The import, export and relocation layouts the builder reports must be where
// the bytes are. Every RVA is followed in the file bytes by hand here.

#include "PeBuilder.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace pe_layout;

namespace {
// File offset of the optional header: the PE signature at 0x80, then 4 bytes of signature and 20
// of file header, which makes 0x98.
constexpr std::uint32_t kOpt = 0x80 + 24;

// A built image with the file offset of any RVA inside its sections.
struct CBuilt {
    // The finished file. The layout's raw offsets and m_sections run in parallel: entry i of both
    // describes the same section.
    ByteVector m_bytes;
    CPeLayout m_layout;
    std::vector<CSectionSpec> m_sections;

    // Finds the section whose data holds the RVA and adds the distance from its start to its raw
    // offset: 0x2014 in a section at 0x2000 is raw offset + 0x14. The >= test comes first because
    // the unsigned subtraction would wrap for a smaller RVA. The range ends with the section's
    // data, so padding behind it counts as outside.
    std::uint64_t Offset(std::uint32_t dwRva) const {
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            const std::uint32_t dwVa = m_sections[i].m_dwVirtualAddress;
            if (dwRva >= dwVa && dwRva - dwVa < m_sections[i].m_data.size())
                return m_layout.m_rawDataOffsets[i] + (dwRva - dwVa);
        }
        // Records the failure without ending the test and returns the file size, an offset at
        // which no byte lies.
        ADD_FAILURE() << "RVA 0x" << std::hex << dwRva << " is in no section";
        return m_bytes.size();
    }
    std::uint32_t U32(std::uint32_t dwRva) const { return GetU32(m_bytes, Offset(dwRva)); }
    std::uint16_t U16(std::uint32_t dwRva) const { return GetU16(m_bytes, Offset(dwRva)); }
    std::string Text(std::uint32_t dwRva) const {
        return std::string(GetText(m_bytes, Offset(dwRva)));
    }
    // The directory table starts 96 bytes into a PE32 optional header, with 8 bytes per entry,
    // address first and size second. Entry 1, the imports, is thus at 0x98 + 0x60 + 8 = 0x100.
    std::uint32_t DirectoryVa(std::uint32_t dwIndex) const {
        return GetU32(m_bytes, kOpt + 96 + 8 * dwIndex);
    }
    std::uint32_t DirectorySize(std::uint32_t dwIndex) const {
        return GetU32(m_bytes, kOpt + 96 + 8 * dwIndex + 4);
    }
};

CBuilt Build(CPeBuilder& builder) {
    // Braced initializers run from left to right, so the image is built before its layout is asked
    // for.
    CBuilt built{builder.Build(), builder.Layout(), {}};
    // The sections are copied, so a later change to the builder does not reach the result; call
    // this after the last section is added.
    for (std::size_t i = 0; i < builder.SectionCount(); ++i)
        built.m_sections.push_back(builder.Section(i));
    return built;
}

// Holds a name import, an ordinal import and a second DLL, so both thunk forms and the step from
// one descriptor to the next are covered.
std::vector<CImportDll> TwoDlls() {
    return {{"KERNEL32.dll",
             {CImportFunction::ByName("ExitProcess", 0x15), CImportFunction::ByOrdinal(0x10)}},
            {"user32.dll", {CImportFunction::ByName("MessageBoxA", 7)}}};
}
} // namespace

// Reads the descriptors and both thunk arrays from the bytes and compares them with the layout the
// builder returned, so neither is believed by itself.
TEST(ImportBuilderTest, DescriptorsThunksAndNamesLieWhereTheLayoutSays) {
    CPeBuilder builder;
    CImportLayout layout = builder.AddImportSection(0x2000, TwoDlls());
    CBuilt built = Build(builder);

    EXPECT_EQ(built.DirectoryVa(kImportDirectory), 0x2000u);
    // Two DLLs and the zero terminator, 20 bytes each: the directory size counts the terminator.
    EXPECT_EQ(built.DirectorySize(kImportDirectory), 3 * 20u);
    ASSERT_EQ(layout.m_dwDescriptorsRva, 0x2000u);
    ASSERT_EQ(layout.m_dlls.size(), 2u);

    const char* apszNames[] = {"KERNEL32.dll", "user32.dll"};
    for (std::size_t i = 0; i < 2; ++i) {
        const CImportDllLayout& dll = layout.m_dlls[i];
        const std::uint32_t dwDescriptor = 0x2000 + 20 * static_cast<std::uint32_t>(i);
        EXPECT_EQ(dll.m_dwDescriptorRva, dwDescriptor);
        // Within a descriptor, OriginalFirstThunk is at +0, Name at +12 and FirstThunk at +16.
        EXPECT_EQ(built.U32(dwDescriptor + 0), dll.m_dwOriginalFirstThunkRva);
        EXPECT_EQ(built.U32(dwDescriptor + 12), dll.m_dwNameRva);
        EXPECT_EQ(built.U32(dwDescriptor + 16), dll.m_dwFirstThunkRva);
        // The arrays must be separate, or the loop over both further down would check the same
        // bytes twice.
        EXPECT_NE(dll.m_dwOriginalFirstThunkRva, dll.m_dwFirstThunkRva);
        EXPECT_EQ(built.Text(built.U32(dwDescriptor + 12)), apszNames[i]);
    }
    // The terminator follows two descriptors of 20 bytes, at 0x2028, and all five of its fields
    // must be zero.
    for (std::uint32_t dwField = 0; dwField < 20; dwField += 4)
        EXPECT_EQ(built.U32(0x2000 + 40 + dwField), 0u) << "terminator field " << dwField;

    // KERNEL32: a name import, an ordinal import, then the zero entry, in both arrays.
    const CImportDllLayout& kernel = layout.m_dlls[0];
    for (std::uint32_t dwArray : {kernel.m_dwOriginalFirstThunkRva, kernel.m_dwFirstThunkRva}) {
        const std::uint32_t dwHintName = built.U32(dwArray);
        EXPECT_EQ(dwHintName, kernel.m_hintNameRvas[0]);
        // Hint/name entries start on an even address, since each opens with a 16-bit hint.
        EXPECT_EQ(dwHintName % 2, 0u);
        EXPECT_EQ(built.U16(dwHintName), 0x15);
        // The text starts after the two bytes of the hint.
        EXPECT_EQ(built.Text(dwHintName + 2), "ExitProcess");
        // An ordinal import sets the top bit over the ordinal: 0x80000000 | 0x10.
        EXPECT_EQ(built.U32(dwArray + 4), 0x80000010u);
        EXPECT_EQ(built.U32(dwArray + 8), 0u);
    }
    // An ordinal import has no hint/name entry but keeps a zero slot, so m_hintNameRvas stays in
    // step with the functions of the DLL.
    EXPECT_EQ(kernel.m_hintNameRvas[1], 0u);
    EXPECT_EQ(built.Text(built.U32(layout.m_dlls[1].m_dwFirstThunkRva) + 2), "MessageBoxA");
}

// Each DLL drops a different array. Its field and its layout value must both be zero, and the
// names must still be reachable through the array that is left.
TEST(ImportBuilderTest, OmittedThunkArraysLeaveTheirFieldZero) {
    std::vector<CImportDll> dlls = TwoDlls();
    dlls[0].m_bOriginalFirstThunk = false;
    dlls[1].m_bFirstThunk = false;
    CPeBuilder builder;
    CImportLayout layout = builder.AddImportSection(0x2000, dlls);
    CBuilt built = Build(builder);

    EXPECT_EQ(built.U32(0x2000 + 0), 0u);
    EXPECT_EQ(layout.m_dlls[0].m_dwOriginalFirstThunkRva, 0u);
    // Three steps: the FirstThunk field gives the array, its first thunk gives the hint/name
    // entry, and +2 skips the hint.
    EXPECT_EQ(built.Text(built.U32(built.U32(0x2000 + 16)) + 2), "ExitProcess");
    // 0x2014 is the second descriptor, 20 bytes after the first.
    EXPECT_EQ(built.U32(0x2014 + 16), 0u);
    EXPECT_EQ(layout.m_dlls[1].m_dwFirstThunkRva, 0u);
    EXPECT_EQ(built.Text(built.U32(built.U32(0x2014 + 0)) + 2), "MessageBoxA");
}

// With the terminator omitted the descriptors must be the last bytes of the directory, so that a
// reader looking for a third one runs off its end. DirectoryWalkTest.cpp builds such an image.
TEST(ImportBuilderTest, WithoutTerminatorTheDescriptorsEndTheDirectory) {
    CImportDirectory directory =
        BuildImportDirectory(TwoDlls(), 0x2000, DescriptorTerminator::Omitted);
    const CImportLayout& layout = directory.m_layout;

    EXPECT_EQ(layout.m_dwDescriptorsSize, 40u);
    EXPECT_EQ(layout.m_dwDescriptorsRva + 40, 0x2000 + directory.m_bytes.size());
    // The bytes here are the directory alone, so an RVA becomes an index by taking off the base
    // 0x2000.
    const std::uint64_t qwLast = layout.m_dlls[1].m_dwDescriptorRva - 0x2000;
    EXPECT_EQ(GetU32(directory.m_bytes, qwLast + 12), layout.m_dlls[1].m_dwNameRva);
}

// Raw thunks go into both arrays unchanged, whether the ordinal bit is set (0xFFFFFFFF) or not
// (0x7FFFFFF0).
TEST(ImportBuilderTest, RawThunksAreWrittenAsGiven) {
    CImportDirectory directory = BuildImportDirectory(
        {{"odd.dll",
          {CImportFunction::RawThunk(0xFFFFFFFF), CImportFunction::RawThunk(0x7FFFFFF0)}}},
        0x1000);
    const CImportDllLayout& dll = directory.m_layout.m_dlls[0];
    for (std::uint32_t dwArray : {dll.m_dwOriginalFirstThunkRva, dll.m_dwFirstThunkRva}) {
        EXPECT_EQ(GetU32(directory.m_bytes, dwArray - 0x1000), 0xFFFFFFFFu);
        EXPECT_EQ(GetU32(directory.m_bytes, dwArray - 0x1000 + 4), 0x7FFFFFF0u);
    }
}

TEST(ImportBuilderTest, NoDllsLeaveOnlyTheTerminator) {
    CImportDirectory directory = BuildImportDirectory({}, 0x1000);
    EXPECT_EQ(directory.m_bytes, ByteVector(20, 0));
    EXPECT_EQ(directory.m_layout.m_dwDescriptorsSize, 20u);
}

namespace {
// The names are neither sorted nor in function order: "Beta" belongs to function 1 and "Alpha" to
// function 0. A builder that sorted them or assumed equal indexes would fail. Three functions
// against two names also tells the two counts apart.
CExportSpec DemoExports() {
    CExportSpec spec;
    spec.m_strModuleName = "demo.dll";
    spec.m_dwBase = 5;
    spec.m_dwTimeDateStamp = 0x12345678;
    spec.m_wMajorVersion = 2;
    spec.m_functions = {0x1000, 0x1010, CExportFunction::Forwarder("KERNEL32.GetTickCount")};
    spec.m_names = {{"Beta", 1}, {"Alpha", 0}};
    return spec;
}
} // namespace

TEST(ExportBuilderTest, DirectoryArraysAndNamesLieWhereTheLayoutSays) {
    CPeBuilder builder;
    CExportLayout layout = builder.AddExportSection(0x3000, DemoExports());
    CBuilt built = Build(builder);

    EXPECT_EQ(built.DirectoryVa(kExportDirectory), 0x3000u);
    EXPECT_EQ(built.DirectorySize(kExportDirectory), layout.m_dwSize);
    // Offsets in the export directory: timestamp +4, major version +8, module name +12, ordinal
    // base +16, function count +20, name count +24, then the three array addresses from +28.
    EXPECT_EQ(built.U32(0x3000 + 4), 0x12345678u);
    EXPECT_EQ(built.U16(0x3000 + 8), 2);
    EXPECT_EQ(built.Text(built.U32(0x3000 + 12)), "demo.dll");
    EXPECT_EQ(built.U32(0x3000 + 16), 5u);
    EXPECT_EQ(built.U32(0x3000 + 20), 3u);
    EXPECT_EQ(built.U32(0x3000 + 24), 2u);

    const std::uint32_t dwFunctions = built.U32(0x3000 + 28);
    EXPECT_EQ(dwFunctions, layout.m_dwFunctionsRva);
    EXPECT_EQ(built.U32(dwFunctions), 0x1000u);
    EXPECT_EQ(built.U32(dwFunctions + 4), 0x1010u);
    const std::uint32_t dwForwarder = built.U32(dwFunctions + 8);
    EXPECT_GE(dwForwarder, 0x3000u); // a forwarder lies inside the directory's range
    EXPECT_LT(dwForwarder, 0x3000u + layout.m_dwSize);
    EXPECT_EQ(built.Text(dwForwarder), "KERNEL32.GetTickCount");
    // For a plain export the layout repeats the RVA given in the spec; for a forwarder it holds
    // the address of the forwarder's string.
    EXPECT_EQ(layout.m_functionRvas, (std::vector<std::uint32_t>{0x1000, 0x1010, dwForwarder}));

    const std::uint32_t dwNames = built.U32(0x3000 + 32);
    const std::uint32_t dwOrdinals = built.U32(0x3000 + 36);
    EXPECT_EQ(built.Text(built.U32(dwNames)), "Beta");
    EXPECT_EQ(built.Text(built.U32(dwNames + 4)), "Alpha");
    // The ordinal array holds indexes into the function array without the base: 1 and 0, not 6 and
    // 5.
    EXPECT_EQ(built.U16(dwOrdinals), 1);
    EXPECT_EQ(built.U16(dwOrdinals + 2), 0);
    EXPECT_EQ(layout.m_nameRvas,
              (std::vector<std::uint32_t>{built.U32(dwNames), built.U32(dwNames + 4)}));
}

// One forged header field: apply sets the override in the spec, dwFieldOffset is the field's place
// from the start of the directory, and dwExpected is the value to be found there.
struct CExportOverrideCase {
    const char* pszName;
    std::function<void(CExportSpec&)> apply;
    std::uint32_t dwFieldOffset;
    std::uint32_t dwExpected;
};

// GoogleTest finds this overload through the type's namespace and prints the case by name;
// otherwise it would dump the raw bytes of the struct. Keep it in the same namespace as the
// struct.
void PrintTo(const CExportOverrideCase& c, std::ostream* pStream) {
    *pStream << c.pszName;
}

class ExportBuilderOverrideTest : public ::testing::TestWithParam<CExportOverrideCase> {};

// Builds the directory with and without the override and compares them byte by byte. An override
// must change its four bytes and must not move arrays or strings.
TEST_P(ExportBuilderOverrideTest, ReplacesOnlyItsField) {
    const CExportOverrideCase& c = GetParam();
    CExportSpec forged = DemoExports();
    c.apply(forged);
    ByteVector before = BuildExportDirectory(DemoExports(), 0x3000).m_bytes;
    ByteVector after = BuildExportDirectory(forged, 0x3000).m_bytes;

    // Has to stop the test on a mismatch, because the loop below indexes both vectors with one
    // size.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(GetU32(after, c.dwFieldOffset), c.dwExpected);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i < c.dwFieldOffset || i >= c.dwFieldOffset + 4) {
            // Stops at the first stray byte; a shifted directory would otherwise report nearly
            // every byte.
            ASSERT_EQ(after[i], before[i]) << "byte " << i << " changed as well";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ExportBuilderOverrideTest,
    ::testing::Values(
        CExportOverrideCase{"NameRva", [](CExportSpec& s) { s.m_dwNameRva = 0; }, 12, 0},
        CExportOverrideCase{"NumberOfFunctions",
                            [](CExportSpec& s) { s.m_dwNumberOfFunctions = 0xFFFFFFFF; }, 20,
                            0xFFFFFFFF},
        CExportOverrideCase{"NumberOfNames", [](CExportSpec& s) { s.m_dwNumberOfNames = 0; }, 24,
                            0},
        CExportOverrideCase{"AddressOfFunctions",
                            [](CExportSpec& s) { s.m_dwAddressOfFunctions = 0x7FFFFFFF; }, 28,
                            0x7FFFFFFF},
        CExportOverrideCase{"AddressOfNames", [](CExportSpec& s) { s.m_dwAddressOfNames = 0; }, 32,
                            0},
        CExportOverrideCase{"AddressOfNameOrdinals",
                            [](CExportSpec& s) { s.m_dwAddressOfNameOrdinals = 0x3FFE; }, 36,
                            0x3FFE}),
    [](const ::testing::TestParamInfo<CExportOverrideCase>& paramInfo) {
        // Used as the test name, so each pszName has to be unique and made of letters, digits or
        // underscores.
        return paramInfo.param.pszName;
    });

// A block takes 8 bytes of header and 2 per entry: 8 + 4 * 2 = 0x10, then 8 + 2 = 0x0A. The second
// block therefore starts at 0x4010.
TEST(RelocationBuilderTest, BlocksFollowEachOtherWithComputedSizes) {
    CPeBuilder builder;
    CRelocationLayout layout = builder.AddRelocationSection(
        0x4000, {{0x1000, {0x3004, 0x3008, 0x300C, 0x0000}},
                 {0x2000, {RelocationEntry(kRelocationHighLow, 0x10)}}});
    CBuilt built = Build(builder);

    EXPECT_EQ(built.DirectoryVa(kBaseRelocationDirectory), 0x4000u);
    // 0x10 + 0x0A: the directory size leaves out the 8-byte terminator, which is in the section
    // data all the same and makes that 0x22 bytes long.
    EXPECT_EQ(built.DirectorySize(kBaseRelocationDirectory), 0x1Au);
    EXPECT_EQ(layout.m_blockRvas, (std::vector<std::uint32_t>{0x4000, 0x4010}));
    EXPECT_EQ(built.U32(0x4000), 0x1000u);
    EXPECT_EQ(built.U32(0x4004), 0x10u);
    EXPECT_EQ(built.U16(0x4008), 0x3004);
    EXPECT_EQ(built.U16(0x400E), 0x0000);
    EXPECT_EQ(built.U32(0x4010), 0x2000u);
    EXPECT_EQ(built.U32(0x4014), 0x0Au);
    // Type 3 in the top four bits and offset 0x10 below them.
    EXPECT_EQ(built.U16(0x4018), 0x3010);
    EXPECT_EQ(built.U32(0x401A), 0u); // the terminator block header
    EXPECT_EQ(built.U32(0x401E), 0u);
    EXPECT_EQ(built.m_sections[0].m_data.size(), 0x22u);
}

TEST(RelocationBuilderTest, ForgedSizeOfBlockChangesOnlyTheField) {
    // The last value replaces the computed SizeOfBlock; here it claims 0 for a block that takes 12
    // bytes.
    CRelocationBlock forged{0x1000, {0x3004, 0x3008}, 0};
    CRelocationDirectory directory =
        BuildRelocationDirectory({forged, {0x2000, {0x3010}}}, 0x5000, BlockTerminator::Omitted);

    EXPECT_EQ(GetU32(directory.m_bytes, 4), 0u);
    // The second block is placed by the true length of the first, 8 + 2 * 2 = 12, and not by the
    // forged size.
    EXPECT_EQ(directory.m_layout.m_blockRvas, (std::vector<std::uint32_t>{0x5000, 0x500C}));
    EXPECT_EQ(GetU32(directory.m_bytes, 0x0C), 0x2000u);
    EXPECT_EQ(directory.m_bytes.size(), directory.m_layout.m_dwSize); // no terminator
}

// The type fills the top four bits and the page offset the low twelve, so 0xA and 0xFFF give
// 0xAFFF without overlapping.
TEST(RelocationBuilderTest, EntryPacksTypeAndOffset) {
    EXPECT_EQ(RelocationEntry(3, 0x123), 0x3123);
    EXPECT_EQ(RelocationEntry(0xA, 0xFFF), 0xAFFF);
    EXPECT_EQ(RelocationEntry(3, 0x1004), 0x3004); // the offset keeps its low 12 bits
}

namespace {
// The cross toolchain's objdump reads PE files with code of its own, so it is an
// independent judge of what the builder writes. It is not needed to build.
std::string RunObjdump(const std::string& strPath) {
    const std::string strCommand = "i686-w64-mingw32-objdump -p '" + strPath + "' 2>/dev/null";
    // The deleter closes the pipe on every way out; unique_ptr does not call it for a null
    // pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(strCommand.c_str(), "r"), ::pclose);
    std::string strOutput;
    if (!pipe)
        return strOutput;
    std::array<char, 4096> buffer;
    std::size_t cb;
    // Appends by count because fread does not terminate the buffer; the loop ends when a read
    // yields nothing.
    while ((cb = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        strOutput.append(buffer.data(), cb);
    return strOutput;
}

// The shell reports a command it cannot find with a non-zero status, so 0 means that the tool is
// there and runs.
bool HasObjdump() {
    return std::system("i686-w64-mingw32-objdump --version >/dev/null 2>&1") == 0;
}
} // namespace

TEST(PeBuilderObjdumpTest, AnIndependentReaderSeesTheBuiltDirectories) {
    // A missing tool skips the test instead of failing it.
    if (!HasObjdump())
        GTEST_SKIP() << "i686-w64-mingw32-objdump is not installed";
    CPeBuilder builder;
    // The flags add up to the 0x2102 expected in the dump: executable 0x2, 32-bit machine 0x100
    // and DLL 0x2000.
    builder.SetCharacteristics(kExecutableImage | k32BitMachine | kDll)
        .SetTimeDateStamp(0x6553F100);
    CSectionSpec text;
    text.m_strName = ".text";
    // Puts real bytes behind the addresses the other directories use: the exports at 0x1000 and
    // 0x1010 and the relocated page 0x1000 all fall within these 0x40 bytes.
    text.m_dwVirtualAddress = 0x1000;
    text.m_data = ByteVector(0x40, 0xC3);
    text.m_dwCharacteristics = kSectionCode | kSectionExecute | kSectionRead;
    builder.AddSection(text);
    builder.AddImportSection(0x2000, TwoDlls());
    builder.AddExportSection(0x3000, DemoExports());
    builder.AddRelocationSection(0x4000, {{0x1000, {0x3004, 0x3008, 0x300C, 0x0000}}});
    CTempFile file(builder.Build(), ".dll");

    const std::string strDump = RunObjdump(file.Path());
    // Checked first and fatally: if the file was not recognised or the dump is empty, the searches
    // below would only repeat that failure.
    ASSERT_NE(strDump.find("pei-i386"), std::string::npos) << strDump;
    // Some texts are derived values. Hint 0x15 is printed as 21. The module name is at 0x3040,
    // because the 40-byte header, three functions (12), two names (8) and two ordinals (4) come to
    // 0x40 bytes before it. The relocation chunk is 8 + 4 * 2 = 16 bytes. The timestamp is the one
    // from the export directory, not the one set on the builder.
    for (const char* pszExpected :
         {"DLL Name: KERNEL32.dll", "21  ExitProcess", "80000010", "DLL Name: user32.dll",
          "7  MessageBoxA", "Name \t\t\t\t00003040 demo.dll", "Ordinal Base \t\t\t5",
          "Forwarder RVA -- KERNEL32.GetTickCount", "] Beta", "] Alpha",
          "Virtual Address: 00001000 Chunk size 16 (0x10) Number of fixups 4",
          "Characteristics 0x2102", "Time/Date stamp \t\t12345678"})
        EXPECT_NE(strDump.find(pszExpected), std::string::npos) << pszExpected << "\n" << strDump;
}
