#include "DirectoryViewTesting.h"
#include "TestNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr NodeKind kExportKind = NodeKind::ExportDirectory;
constexpr int kNoSelector = 0;

// The columns of the function list are file offset, RVA, ordinal, name ordinal and name, numbered
// 0 to 4 in the tests. googletest creates a new object for each test, so a builder patched by one
// test does not reach the next.
class ExportViews : public CDirectoryViewTest {
protected:
    // .text at 0x1000 (section 0, file offset 0x200), the export directory at
    // 0x2000 (section 1, file offset 0x400).
    void BuildExports(const CExportSpec& spec) {
        // The 0x40 bytes cover the function RVAs 0x1000, 0x1010 and 0x1020 used by the tests, so
        // these map to file offsets 0x200, 0x210 and 0x220.
        m_builder.AddSection(
            {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(0x40, 0xCC)});
        m_layout = m_builder.AddExportSection(0x2000, spec);
    }
    // For tests that need no patching. The others call BuildExports, change m_builder and then
    // call Load themselves, because changes after Load would not reach the list.
    void LoadExports(const CExportSpec& spec) {
        BuildExports(spec);
        Load(m_builder);
    }
    // Returns the result of the call, which the tests expect to equal the number of rows.
    int ShowFunctions() { return m_list.ShowDetailList(kExportKind, 0, kNoSelector); }

    CPeBuilder m_builder;
    CExportLayout m_layout;
};

// The second member of a name is an index into the functions, without the base: "Third" belongs to
// index 2 and so to ordinal 3. Returned by value, so a test can change its copy.
CExportSpec ThreeFunctionsMiddleUnnamed() {
    return {.m_strModuleName = "sample.dll",
            .m_dwBase = 1,
            .m_functions = {0x1000, 0x1010, 0x1020},
            .m_names = {{"First", 0}, {"Third", 2}}};
}

// Version words are read as 16 bits but shown with eight digits, so 0x0102 reads 0x00000102. The
// addresses advance by the true size of each field: 0x408 and 0x40A for the two words, then 0x40C.
TEST_F(ExportViews, DirectoryViewShowsElevenFieldsWithWordsWidened) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    // 1700000000 seconds after 1970, which is 2023-11-14 22:13:20 UTC. The expected note shows the
    // time eight hours later, 06:13:20 on the 15th.
    spec.m_dwTimeDateStamp = 0x6553F100;
    spec.m_wMajorVersion = 0x0102;
    spec.m_wMinorVersion = 0x0304;
    LoadExports(spec);
    // The literal offsets in the table below hold only if the directory starts at file offset
    // 0x400.
    ASSERT_EQ(BuiltFileOffset(m_builder, 1, 0x2000), 0x400u);

    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 11);
    EXPECT_EQ(
        Table(),
        (TextTable{
            {"0x00000400", "0x00002000", "DWORD  Characteristics", "0x00000000",
             "特性。没有被使用，通常为0"},
            {"0x00000404", "0x00002004", "DWORD  TimeDateStamp", "0x6553F100",
             "创建时间  (2023/11/15 [06:13:20])"},
            {"0x00000408", "0x00002008", "WORD   MajorVersion", "0x00000102", "主版本号"},
            {"0x0000040A", "0x0000200A", "WORD   MinorVersion", "0x00000304", "次版本号"},
            {"0x0000040C", "0x0000200C", "DWORD  Name", Hex8(m_layout.m_dwModuleNameRva),
             "导出DLL名字地址  (Name: sample.dll)"},
            {"0x00000410", "0x00002010", "DWORD  Base", "0x00000001", "基址"},
            {"0x00000414", "0x00002014", "DWORD  NumberOfFunctions", "0x00000003", "输出条目数"},
            {"0x00000418", "0x00002018", "DWORD  NumberOfNames", "0x00000002", "输出名称数"},
            {"0x0000041C", "0x0000201C", "DWORD  AddressOfFunctions",
             Hex8(m_layout.m_dwFunctionsRva), "指向输出条目列表的地址"},
            {"0x00000420", "0x00002020", "DWORD  AddressOfNames", Hex8(m_layout.m_dwNamesRva),
             "指向符号名称数组的地址"},
            {"0x00000424", "0x00002024", "DWORD  AddressOfNameOrdinals",
             Hex8(m_layout.m_dwNameOrdinalsRva), "名字序数数组的地址"},
        }));
}

// The third column adds the base and the fourth does not: index 2 with base 1 shows ordinal 0x0003
// and name ordinal 0x0002. A function without a name keeps its row and shows "-" in both name
// columns.
TEST_F(ExportViews, FunctionListNamesOnlyTheFunctionsThatHaveANameAndKeepsArrayOrder) {
    LoadExports(ThreeFunctionsMiddleUnnamed());
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(Table(), (TextTable{
                           {"0x00000200", "0x00001000", "0x0001", "0x0000", "First"},
                           {"0x00000210", "0x00001010", "0x0002", "-", "-"},
                           {"0x00000220", "0x00001020", "0x0003", "0x0002", "Third"},
                       }));
}

// The first entry of the name array that refers to a function wins, not the alphabetically first:
// index 2 is named by "Zeta" and then "Beta", and shows "Zeta".
TEST_F(ExportViews, FunctionNamedMoreThanOnceShowsTheFirstNameOfTheArray) {
    LoadExports({.m_strModuleName = "alias.dll",
                 .m_functions = {0x1000, 0x1010, 0x1020},
                 .m_names = {{"Zeta", 2}, {"Alpha", 1}, {"Beta", 2}, {"Gamma", 1}, {"Delta", 0}}});
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0x0000", "0x0001", "0x0002"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Delta", "Alpha", "Zeta"}));
}

// With two functions the valid indices are 0 and 1, so 2 is just past the end and 0xFFFF is the
// largest a 16-bit entry can hold. Both names are dropped, and "Real" after them is still found.
TEST_F(ExportViews, NameOrdinalBeyondTheFunctionArrayNamesNothing) {
    LoadExports({.m_strModuleName = "ghost.dll",
                 .m_functions = {0x1000, 0x1010},
                 .m_names = {{"Ghost", 2}, {"Far", 0xFFFF}, {"Real", 0}}});
    EXPECT_EQ(ShowFunctions(), 2);
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0x0000", "-"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Real", "-"}));
}

// The empty slot must keep its row, because ordinals follow from the position: leaving it out
// would give the function at 0x1020 ordinal 2 instead of 3.
TEST_F(ExportViews, UnusedSlotOfRvaZeroIsListedAtAddressZero) {
    LoadExports({.m_strModuleName = "gap.dll", .m_functions = {0x1000, 0, 0x1020}});
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(Row(1), (TextRow{"0x00000000", "0x00000000", "0x0002", "-", "-"}));
}

// The ordinals are the expected texts of the third column for functions 0, 1 and 2.
struct BaseCase {
    std::uint32_t dwBase;
    std::vector<std::string> ordinals;
};

class ExportOrdinalBase : public ExportViews, public testing::WithParamInterface<BaseCase> {};

// The sum wraps at 32 bits: 0xFFFFFFFF + 1 is 0 and shows as 0x0000. Four digits are the minimum
// width, not a limit, so 0xFFFF + 1 shows as 0x10000.
TEST_P(ExportOrdinalBase, OrdinalIsTheIndexPlusBaseIn32Bits) {
    LoadExports({.m_strModuleName = "base.dll",
                 .m_dwBase = GetParam().dwBase,
                 .m_functions = {0x1000, 0x1010, 0x1020}});
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(Column(2), GetParam().ordinals);
}

INSTANTIATE_TEST_SUITE_P(Bases, ExportOrdinalBase,
                         testing::Values(BaseCase{0, {"0x0000", "0x0001", "0x0002"}},
                                         BaseCase{0xFFFF, {"0xFFFF", "0x10000", "0x10001"}},
                                         BaseCase{0xFFFFFFFF, {"0xFFFFFFFF", "0x0000", "0x0001"}}),
                         [](const testing::TestParamInfo<BaseCase>& paramInfo) {
                             // googletest needs a unique suffix of letters, digits and underscores
                             // for each case, so the base is turned into a name.
                             return "Base" + HexName(paramInfo.param.dwBase);
                         });

// A field without a value keeps what the builder writes; a given value replaces it in the
// directory. pszCase becomes the suffix of the test name and must be unique.
struct MissingNamesCase {
    const char* pszCase;
    std::optional<std::uint32_t> dwNumberOfNames;
    std::optional<std::uint32_t> dwAddressOfNames;
    std::optional<std::uint32_t> dwAddressOfNameOrdinals;
};

class ExportWithoutNameArrays : public ExportViews,
                                public testing::WithParamInterface<MissingNamesCase> {};

TEST_P(ExportWithoutNameArrays, EveryFunctionShowsNoName) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    spec.m_dwNumberOfNames = GetParam().dwNumberOfNames;
    spec.m_dwAddressOfNames = GetParam().dwAddressOfNames;
    spec.m_dwAddressOfNameOrdinals = GetParam().dwAddressOfNameOrdinals;
    LoadExports(spec);
    EXPECT_EQ(ShowFunctions(), 3);
    // The functions do not depend on the name arrays, so their rows and RVAs must stay complete
    // when the names cannot be read.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"0x00001000", "0x00001010", "0x00001020"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>(3, "-")));
    EXPECT_EQ(Column(4), (std::vector<std::string>(3, "-")));
}

// The first three cases each zero one field and leave the other two intact, so each zero alone
// must be enough to drop the names. In the last case the count is still 2 but both arrays lie far
// beyond the image.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportWithoutNameArrays,
    testing::Values(MissingNamesCase{"NumberOfNamesZero", 0u, std::nullopt, std::nullopt},
                    MissingNamesCase{"AddressOfNamesZero", std::nullopt, 0u, std::nullopt},
                    MissingNamesCase{"AddressOfNameOrdinalsZero", std::nullopt, std::nullopt, 0u},
                    MissingNamesCase{"NameArraysOutsideTheBuffer", std::nullopt, 0x7FFFFFF0u,
                                     0x7FFFFFF0u}),
    [](const testing::TestParamInfo<MissingNamesCase>& paramInfo) {
        return paramInfo.param.pszCase;
    });

TEST_F(ExportViews, EmptyFunctionArrayGivesNoRowsUnderTheExportColumns) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    // Overrides only the count; the three function entries and the names are still in the file and
    // must not be listed.
    spec.m_dwNumberOfFunctions = 0;
    LoadExports(spec);
    EXPECT_EQ(ShowFunctions(), 0);
    EXPECT_EQ(m_list.RowCount(), 0);
    // The columns are set up even when no row follows, so an empty export list still has its own
    // titles.
    EXPECT_EQ(m_list.ColumnCount(), 5);
    EXPECT_EQ(m_list.ColumnTitle(2), " 序号(+Base)");
}

TEST_F(ExportViews, ForgedFunctionCountIsCutWhereTheBufferEnds) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    spec.m_dwNumberOfFunctions = 0xFFFFFFFF;
    LoadExports(spec);
    ASSERT_EQ(m_document.Image().GetSize(), 0x3000u);
    // The array starts right behind the 40-byte directory; what follows it is
    // read as function RVAs up to the last whole entry of the buffer.
    ASSERT_EQ(m_layout.m_dwFunctionsRva, 0x2028u);
    const int nInBuffer = (0x3000 - 0x2028) / 4;
    EXPECT_EQ(ShowFunctions(), nInBuffer);
    ASSERT_EQ(m_list.RowCount(), nInBuffer);
    EXPECT_EQ(Row(0), (TextRow{"0x00000200", "0x00001000", "0x0001", "0x0000", "First"}));
    EXPECT_EQ(m_list.CellText(nInBuffer - 1, 2), Printed("0x%04X", nInBuffer));

    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 11);
    EXPECT_EQ(m_list.CellText(6, 3), "0xFFFFFFFF");
}

TEST_F(ExportViews, ForgedFunctionCountIsCutAtTheLargestOrdinalRange) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    spec.m_dwNumberOfFunctions = 0xFFFFFFFF;
    BuildExports(spec);
    m_builder.SetSizeOfImage(0x100000); // room for far more than 0x10000 entries
    Load(m_builder);
    // From 0x2028 to 0x100000 there is room for 260086 entries, so the buffer's end is not what
    // stops the list here. The limit matches the range of a 16-bit name ordinal. The last row has
    // index 0xFFFF and ordinal 0x10000, and its entry lies past the sections, where the buffer
    // holds zeros.
    EXPECT_EQ(ShowFunctions(), 0x10000);
    EXPECT_EQ(m_list.CellText(0xFFFF, 2), "0x10000");
    EXPECT_EQ(m_list.CellText(0xFFFF, 1), "0x00000000");
}

// The buffer covers whole pages: a tail that ends on a page boundary ends it.
constexpr std::uint32_t kTailEnd = 0x4000;

// Gives the start address that puts the last byte of tail at 0x3FFF: four bytes start at 0x3FFC,
// five at 0x3FFB.
std::uint32_t TailRva(const ByteVector& tail) {
    return kTailEnd - static_cast<std::uint32_t>(tail.size());
}

// Adds a section holding tail, which ends where the image and the buffer end.
void AddTail(CPeBuilder& builder, const ByteVector& tail) {
    // Call this after BuildExports, so that the export section keeps index 1, which the tests pass
    // to BuiltFileOffset.
    builder.AddSection({.m_strName = ".tail", .m_dwVirtualAddress = TailRva(tail), .m_data = tail});
    builder.SetSizeOfImage(kTailEnd);
}

// Adds no terminating zero, which is what the tests for unfinished names need. A test that wants
// one appends it.
ByteVector TextBytes(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

TEST_F(ExportViews, FunctionNamesThatDoNotEndInsideTheBufferShowUnreadable) {
    BuildExports(ThreeFunctionsMiddleUnnamed());
    AddTail(m_builder, TextBytes("Tail"));
    // The name array holds one four-byte RVA per name, so dwNames is the entry of "First" and
    // dwNames + 4 that of "Third".
    const std::uint32_t dwNames = BuiltFileOffset(m_builder, 1, m_layout.m_dwNamesRva);
    m_builder.PokeU32(dwNames, kTailEnd - 4);   // "Tail" ends at the buffer's last byte
    m_builder.PokeU32(dwNames + 4, 0xFFFFFF00); // far outside
    Load(m_builder);
    EXPECT_EQ(ShowFunctions(), 3);
    // The name ordinals come from another array that is still readable, so rows 0 and 2 keep
    // theirs and lose only the text. Row 1 shows "-" because no name refers to it.
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0x0000", "-", "0x0002"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"-", "-", "-"}));
}

// Counterpart of the test above: one zero byte at 0x3FFF, the last address in the buffer, is
// enough to make the name valid. Only the entry of "First" is redirected.
TEST_F(ExportViews, FunctionNameWhoseTerminatorIsTheLastByteIsShown) {
    BuildExports(ThreeFunctionsMiddleUnnamed());
    ByteVector tail = TextBytes("Tail");
    tail.push_back(0);
    AddTail(m_builder, tail);
    m_builder.PokeU32(BuiltFileOffset(m_builder, 1, m_layout.m_dwNamesRva), TailRva(tail));
    Load(m_builder);
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(m_list.CellText(0, 4), "Tail");
}

// The cap bounds the work of a forged list; a longer name is still text.
TEST_F(ExportViews, NamesLongerThanTheCapShowTheirFirstBytesAndAnEllipsis) {
    // Exactly as long as the cap, so it is shown whole and without an ellipsis. One byte more,
    // 0x1001, already gives 0x1000 characters and "…", as does 0x3000.
    const std::string strCapped(0x1000, 'a');
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    spec.m_strModuleName = std::string(0x1001, 'm');
    spec.m_names = {{strCapped, 0}, {std::string(0x1001, 'b'), 1}, {std::string(0x3000, 'c'), 2}};
    LoadExports(spec);
    EXPECT_EQ(ShowFunctions(), 3);
    EXPECT_EQ(Column(4), (std::vector<std::string>{strCapped, std::string(0x1000, 'b') + "…",
                                                   std::string(0x1000, 'c') + "…"}));
    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 11);
    // The module name has the same cap, and the closing parenthesis of the note still follows the
    // ellipsis.
    EXPECT_EQ(m_list.CellText(4, 4), "导出DLL名字地址  (Name: " + std::string(0x1000, 'm') + "…)");
}

struct ModuleNameCase {
    const char* pszCase;
    std::optional<std::uint32_t> dwNameRva; // the builder's own name when none
    const char* pszNote;
};

class ExportModuleName : public ExportViews, public testing::WithParamInterface<ModuleNameCase> {};

// The tail is added in every case although only one points at it, so the cases differ in nothing
// but the name's RVA.
TEST_P(ExportModuleName, NoteShowsTheNameOrUnreadable) {
    CExportSpec spec = ThreeFunctionsMiddleUnnamed();
    spec.m_dwNameRva = GetParam().dwNameRva;
    BuildExports(spec);
    AddTail(m_builder, TextBytes("sample")); // a name without terminator at the end
    Load(m_builder);
    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 11);
    EXPECT_EQ(m_list.CellText(4, 4), GetParam().pszNote);
}

// kTailEnd - 6 is 0x3FFA, where the six bytes of "sample" start, so reading the name reaches the
// end of the buffer without a zero. An RVA of zero counts as no name and gives the same "-" as an
// unreadable one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportModuleName,
    testing::Values(ModuleNameCase{"Recorded", std::nullopt, "导出DLL名字地址  (Name: sample.dll)"},
                    ModuleNameCase{"Zero", 0u, "导出DLL名字地址  (Name: -)"},
                    ModuleNameCase{"WithoutTerminatorAtTheEnd", kTailEnd - 6,
                                   "导出DLL名字地址  (Name: -)"},
                    ModuleNameCase{"OutsideTheBuffer", 0x80000000u, "导出DLL名字地址  (Name: -)"}),
    [](const testing::TestParamInfo<ModuleNameCase>& paramInfo) {
        return paramInfo.param.pszCase;
    });

class ExportDirectoryAtTheEnd : public ExportViews,
                                public testing::WithParamInterface<std::uint32_t> {};

TEST_P(ExportDirectoryAtTheEnd, FieldsPastTheBufferShowUnreadable) {
    // The directory's first bytes are the buffer's last ones.
    const std::uint32_t cbInside = GetParam();
    // With 10 bytes inside, the directory starts at 0x2FF6 and the buffer ends right after its
    // tenth byte.
    const std::uint32_t dwDirectory = 0x3000 - cbInside;
    // Five DWORDs, 20 bytes, of which resize keeps the first cbInside. 0x00040003 holds both
    // version words: in little-endian order the major version 3 comes first, then the minor
    // version 4.
    ByteVector directory = U32Bytes({0x11111111, 0x6553F100, 0x00040003, 0, 1});
    directory.resize(cbInside);
    m_builder.AddSection(
        {.m_strName = ".edata", .m_dwVirtualAddress = dwDirectory, .m_data = directory});
    m_builder.SetSizeOfImage(0x3000);
    // The entry still claims all 40 bytes, so the declared size cannot be what tells the list
    // where to stop reading.
    m_builder.SetDataDirectory(0, dwDirectory, 40);
    Load(m_builder);

    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 11);
    const std::vector<std::string> allValues = {
        "0x11111111", "0x6553F100", "0x00000003", "0x00000004", "0x00000000", "0x00000001",
        "-",          "-",          "-",          "-",          "-"};
    const std::uint32_t offsets[] = {0, 4, 8, 10, 12, 16, 20, 24, 28, 32, 36};
    for (int nRow = 0; nRow < 11; ++nRow) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(m_list.CellText(nRow, 1), Hex8(dwDirectory + offsets[nRow]));
        // A field counts as readable only if its last byte is inside. With 10 bytes the major
        // version fits, as 8 + 2 = 10, but the minor version does not, as 10 + 2 = 12. The address
        // columns are filled in either way.
        const bool bInside = offsets[nRow] + (nRow == 2 || nRow == 3 ? 2 : 4) <= cbInside;
        EXPECT_EQ(m_list.CellText(nRow, 3),
                  bInside ? allValues[static_cast<std::size_t>(nRow)] : "-");
    }
    EXPECT_EQ(m_list.CellText(1, 4),
              cbInside >= 8 ? "创建时间  (2023/11/15 [06:13:20])" : "创建时间  (-)");
    // The same text for two reasons: with 20 bytes the name's RVA is read and is zero, with 6 or
    // 10 it cannot be read.
    EXPECT_EQ(m_list.CellText(4, 4), "导出DLL名字地址  (Name: -)");
    // Without a readable function array there is nothing to list.
    EXPECT_EQ(ShowFunctions(), 0);
    EXPECT_EQ(m_list.ColumnCount(), 5);
}

// 6 ends in the middle of TimeDateStamp, 10 right after MajorVersion and 20 right after Base, so
// both split fields and exact ends are covered.
INSTANTIATE_TEST_SUITE_P(Sizes, ExportDirectoryAtTheEnd, testing::Values(6u, 10u, 20u),
                         [](const testing::TestParamInfo<std::uint32_t>& paramInfo) {
                             return std::to_string(paramInfo.param) + "BytesInside";
                         });

class ExportViewsOnFixture : public CDirectoryViewTest {
protected:
    int ShowFunctions() { return m_list.ShowDetailList(kExportKind, 0, kNoSelector); }
};

TEST_F(ExportViewsOnFixture, DllListsEveryFunctionWithItsFirstName) {
    const CFixtureFacts& facts = FixtureFacts("exports.dll");
    const CFixtureExports& exports = facts.m_exports;
    LoadFixture(facts.m_strFile);

    ASSERT_EQ(m_list.ShowView(kExportKind, 0), 11);
    EXPECT_EQ(Column(1)[0], Hex8(facts.m_exportDirectory.m_dwVirtualAddress));
    EXPECT_EQ(Column(0)[0],
              Hex8(FixtureFileOffset(facts, facts.m_exportDirectory.m_dwVirtualAddress)));
    // The literal zeros expect Characteristics and both version fields to be unset in this DLL;
    // the remaining values come from the recorded facts.
    EXPECT_EQ(Column(3), (std::vector<std::string>{
                             "0x00000000", Hex8(exports.m_dwTimeDateStamp), "0x00000000",
                             "0x00000000", Hex8(exports.m_dwModuleNameRva), Hex8(exports.m_dwBase),
                             Hex8(static_cast<std::uint32_t>(exports.m_functionRvas.size())),
                             Hex8(static_cast<std::uint32_t>(exports.m_names.size())),
                             Hex8(exports.m_dwAddressOfFunctions), Hex8(exports.m_dwAddressOfNames),
                             Hex8(exports.m_dwAddressOfNameOrdinals)}));
    EXPECT_EQ(m_list.CellText(4, 4), "导出DLL名字地址  (Name: " + exports.m_strModuleName + ")");

    ASSERT_EQ(ShowFunctions(), static_cast<int>(exports.m_functionRvas.size()));
    for (std::size_t i = 0; i < exports.m_functionRvas.size(); ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t dwRva = exports.m_functionRvas[i];
        std::string strNameOrdinal = "-";
        std::string strName = "-";
        // Repeats the rule of the list: the first name in array order that refers to function i
        // wins, so the break is essential. Without it the last alias would be expected.
        for (const CFixtureExportName& name : exports.m_names) {
            if (name.m_wFunctionIndex == i) {
                strNameOrdinal = Printed("0x%04X", static_cast<unsigned>(i));
                strName = name.m_strName;
                break;
            }
        }
        // The base is added to the ordinal only; the name ordinal above is the bare index.
        EXPECT_EQ(Row(static_cast<int>(i)),
                  (TextRow{Hex8(FixtureFileOffset(facts, dwRva)), Hex8(dwRva),
                           Printed("0x%04X", static_cast<unsigned>(i + exports.m_dwBase)),
                           strNameOrdinal, strName}));
    }
    // The forwarder is listed by its RVA inside the export section, and the
    // ordinal-only exports 7 and 8 show no name.
    EXPECT_EQ(m_list.CellText(4, 4), "ForwardedTick");
    EXPECT_EQ(Row(6)[4], "-");
    EXPECT_EQ(Row(7)[4], "-");
}

// Without an export directory the view gives 0 rows rather than eleven unreadable ones, while the
// function list still sets up its five columns. The files are loaded one after another into the
// same list, so nothing of the previous file may remain.
TEST_F(ExportViewsOnFixture, ExecutablesWithoutExportsShowNothing) {
    for (const char* pszFile : {"hello.exe", "ordinal.exe", "norelocs.exe"}) {
        SCOPED_TRACE(pszFile);
        LoadFixture(pszFile);
        EXPECT_EQ(m_list.ShowView(kExportKind, 0), 0);
        EXPECT_EQ(m_list.RowCount(), 0);
        EXPECT_EQ(ShowFunctions(), 0);
        EXPECT_EQ(m_list.RowCount(), 0);
        EXPECT_EQ(m_list.ColumnCount(), 5);
    }
}

// No Load comes before these calls, so both must cope with a list that has no image and return 0.
TEST_F(ExportViewsOnFixture, NothingLoadedShowsNothing) {
    EXPECT_EQ(m_list.ShowView(kExportKind, 0), 0);
    EXPECT_EQ(m_list.ShowDetailList(kExportKind, 0, kNoSelector), 0);
    EXPECT_EQ(m_list.RowCount(), 0);
}
} // namespace
