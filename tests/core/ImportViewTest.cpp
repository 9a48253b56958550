#include "DirectoryViewTesting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {
constexpr NodeKind kImportKind = NodeKind::ImportDescriptor;
// Selectors for ShowDetailList. Other values, such as 0 or 3, give no rows.
constexpr int kFirstThunk = 1;
constexpr int kOriginalFirstThunk = 2;

// The two notes are compared whole, so they must match the view's text to the last character,
// including the blank before the first comma.
constexpr const char* kOriginalFirstThunkNote =
    "INT(导入函数名称表)数组的32位RVA ，指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
    "每个成员描述一个输入函数。";
constexpr const char* kFirstThunkNote =
    "IAT(导入函数地址表)数组的32位RVA。指向一个以0结尾的IMAGE_THUNK_DATAs数组。"
    "包含输入函数的地址，在加载时可能会被修改。Thunk的意思就是查找，虚实变换的意思。";

class ImportViews : public CDirectoryViewTest {
protected:
    // .text at 0x1000 (section 0), the import directory at 0x2000 (section 1).
    void LoadImports(const std::vector<CImportDll>& dlls) {
        // This section must be added first: it makes the import directory section 1, the index
        // that the tests using LoadImports pass to BuiltFileOffset.
        m_builder.AddSection(
            {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(0x20, 0xCC)});
        m_layout = m_builder.AddImportSection(0x2000, dlls);
        Load(m_builder);
    }

    CPeBuilder m_builder;
    // Filled by LoadImports with the RVAs the builder assigned, so tests need not hard-code where
    // names and arrays ended up.
    CImportLayout m_layout;
};

using Fn = CImportFunction;

TEST_F(ImportViews, DescriptorViewShowsItsFiveFieldsWithAddressesInFileAndMemory) {
    LoadImports({{.m_strName = "KERNEL32.dll",
                  .m_functions = {Fn::ByName("ExitProcess", 0x167)},
                  .m_dwTimeDateStamp = 0x6553F100,
                  .m_dwForwarderChain = 0xFFFFFFFF},
                 {.m_strName = "USER32.dll", .m_functions = {Fn::ByName("MessageBoxA")}}});
    // Section 1's raw data starts at 0x400 in the file.
    ASSERT_EQ(BuiltFileOffset(m_builder, 1, 0x2000), 0x400u);
    // Checking the descriptor's place here lets the table below use literal addresses.
    const CImportDllLayout& kernel = m_layout.m_dlls[0];
    ASSERT_EQ(kernel.m_dwDescriptorRva, 0x2000u);

    EXPECT_EQ(m_list.ShowView(kImportKind, 0), 5);
    // The columns are file offset, RVA, type and field, value, and note. The fields are DWORDs, so
    // both addresses grow by 4 per row. The stamp 0x6553F100 is 1700000000 seconds, 22:13:20 UTC
    // on 14 November 2023; the expected text is eight hours ahead of that.
    EXPECT_EQ(Table(), (TextTable{
                           {"0x00000400", "0x00002000", "DWORD  OriginalFirstThunk",
                            Hex8(kernel.m_dwOriginalFirstThunkRva), kOriginalFirstThunkNote},
                           {"0x00000404", "0x00002004", "DWORD  TimeDateStamp", "0x6553F100",
                            "创建时间  (2023/11/15 [06:13:20])"},
                           {"0x00000408", "0x00002008", "DWORD  ForwarderChain", "0xFFFFFFFF",
                            "导入函数第一个转发链的32位索引"},
                           {"0x0000040C", "0x0000200C", "DWORD  Name", Hex8(kernel.m_dwNameRva),
                            "导入DLL名字地址  (Name: KERNEL32.dll)"},
                           {"0x00000410", "0x00002010", "DWORD  FirstThunk",
                            Hex8(kernel.m_dwFirstThunkRva), kFirstThunkNote},
                       }));

    // The second descriptor's view starts 20 bytes on; a zero stamp has no time.
    EXPECT_EQ(m_list.ShowView(kImportKind, 1), 5);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"0x00002014", "0x00002018", "0x0000201C",
                                                   "0x00002020", "0x00002024"}));
    EXPECT_EQ(m_list.CellText(1, 4), "创建时间  (-1)");
    EXPECT_EQ(m_list.CellText(3, 4), "导入DLL名字地址  (Name: USER32.dll)");
}

TEST_F(ImportViews, IndexWithoutDescriptorGivesNoRows) {
    LoadImports({{.m_strName = "KERNEL32.dll", .m_functions = {Fn::ByName("ExitProcess")}}});
    // With one DLL, index 1 is the descriptor that ends the directory, 2 lies behind it and -1 is
    // out of range below.
    for (int nIndex : {1, 2, -1}) {
        EXPECT_EQ(m_list.ShowView(kImportKind, nIndex), 0) << nIndex;
        EXPECT_EQ(m_list.RowCount(), 0);
        // The column headings are set up even when no row follows.
        EXPECT_EQ(m_list.ColumnCount(), 5);
        EXPECT_EQ(m_list.ShowDetailList(kImportKind, nIndex, kFirstThunk), 0) << nIndex;
        EXPECT_EQ(m_list.RowCount(), 0);
    }
}

TEST_F(ImportViews, NothingLoadedGivesNoRows) {
    // No image has been loaded in this test, so the views must cope with an empty reader.
    EXPECT_EQ(m_list.ShowView(kImportKind, 0), 0);
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kFirstThunk), 0);
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk), 0);
    EXPECT_EQ(m_list.RowCount(), 0);
}

TEST_F(ImportViews, ThunkListsShowNamesOrdinalsAndForeignAddresses) {
    // The raw thunk stands for an address in another module, as in a filled IAT.
    LoadImports({{.m_strName = "KERNEL32.dll",
                  .m_functions = {Fn::ByName("ExitProcess", 0x167), Fn::ByOrdinal(1),
                                  Fn::RawThunk(0x77E61234)}}});
    const CImportDllLayout& dll = m_layout.m_dlls[0];
    const std::uint32_t dwHintName = dll.m_hintNameRvas[0];
    const std::string strOrdinal = "序号 : 0x00000001 (1)";

    // Both arrays were built from the same three functions, so the two lists differ only in the
    // addresses of their entries.
    for (auto [nSelector, dwArray] :
         {std::pair{kFirstThunk, dll.m_dwFirstThunkRva},
          std::pair{kOriginalFirstThunk, dll.m_dwOriginalFirstThunkRva}}) {
        SCOPED_TRACE(nSelector);
        const std::uint32_t dwFile = BuiltFileOffset(m_builder, 1, dwArray);
        EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, nSelector), 3);
        // The top bit decides how an entry is read. 0x80000001 has it set and is ordinal 1.
        // 0x77E61234 has it clear and would be the RVA of a hint and name, but it lies outside the
        // image, so both cells show "-" while the raw value stays visible.
        EXPECT_EQ(Table(),
                  (TextTable{
                      {Hex8(dwFile), Hex8(dwArray), Hex8(dwHintName), "0x0167", "ExitProcess"},
                      {Hex8(dwFile + 4), Hex8(dwArray + 4), "0x80000001", "-", strOrdinal},
                      {Hex8(dwFile + 8), Hex8(dwArray + 8), "0x77E61234", "-", "-"},
                  }));
    }
}

TEST_F(ImportViews, OrdinalTextUsesAllThirtyOneBits) {
    LoadImports({{.m_strName = "A.dll", .m_functions = {Fn::RawThunk(0xFFFFFFFF)}}});
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk), 1);
    EXPECT_EQ(m_list.CellText(0, 3), "-");
    // Only the top bit is masked off: 0xFFFFFFFF leaves 0x7FFFFFFF, which is 2147483647. The
    // number is not cut to 16 bits.
    EXPECT_EQ(m_list.CellText(0, 4), "序号 : 0x7FFFFFFF (2147483647)");
}

TEST_F(ImportViews, EmptyOrAbsentArraysAndUnknownSelectorsGiveNoRows) {
    LoadImports({{.m_strName = "EMPTY.dll", .m_functions = {}},
                 {.m_strName = "NOIAT.dll",
                  .m_functions = {Fn::ByName("OnlyInTheNameTable")},
                  .m_bFirstThunk = false},
                 {.m_strName = "NOINT.dll",
                  .m_functions = {Fn::ByName("OnlyInTheAddressTable")},
                  .m_bOriginalFirstThunk = false}});
    // An array without functions gives no rows, but the columns are still there.
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kFirstThunk), 0);
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk), 0);
    EXPECT_EQ(m_list.ColumnCount(), 5);

    // When one array is absent its list stays empty. The view does not fall back on the other
    // array, which the next check shows to be readable.
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 1, kFirstThunk), 0);
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 1, kOriginalFirstThunk), 1);
    EXPECT_EQ(m_list.CellText(0, 4), "OnlyInTheNameTable");

    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 2, kOriginalFirstThunk), 0);
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 2, kFirstThunk), 1);
    EXPECT_EQ(m_list.CellText(0, 4), "OnlyInTheAddressTable");

    // DLL 1 has a readable name table, so the empty result here comes from the selector.
    for (int nSelector : {0, 3, -1}) {
        EXPECT_EQ(m_list.ShowDetailList(kImportKind, 1, nSelector), 0) << nSelector;
        EXPECT_EQ(m_list.RowCount(), 0);
    }
}

// --- the buffer's end ------------------------------------------------------------

// The buffer covers whole pages: a tail that ends on a page boundary ends it.
constexpr std::uint32_t kTailEnd = 0x4000;

// Gives the start that makes the tail end exactly at kTailEnd: ten bytes start at 0x3FF6.
std::uint32_t TailRva(const ByteVector& tail) {
    return kTailEnd - static_cast<std::uint32_t>(tail.size());
}

// One DLL at 0x2000 (section 0) and a section holding tail, which ends where
// the image and the buffer end. With a SectionAlignment of 64 KiB, IsPtrInImage
// takes in far more than the buffer, so the reads' own bounds are what is tested.
CPeBuilder TailImage(std::vector<CImportFunction> functions, const ByteVector& tail,
                     CImportLayout& layout) {
    CPeBuilder builder;
    // The import section comes first here, so its index is 0, not 1 as after LoadImports. Callers
    // need layout to find the descriptor.
    layout = builder.AddImportSection(
        0x2000, {{.m_strName = "TAIL.dll", .m_functions = std::move(functions)}});
    builder.AddSection({.m_strName = ".tail", .m_dwVirtualAddress = TailRva(tail), .m_data = tail});
    // SizeOfImage 0x4000 rounded up to this alignment is 0x10000, so an RVA from 0x4000 to 0xFFFF
    // passes the range check although the buffer has no such bytes.
    builder.SetSectionAlignment(0x10000).SetSizeOfImage(kTailEnd);
    return builder;
}

ByteVector Bytes(std::initializer_list<std::uint8_t> bytes) {
    return ByteVector(bytes);
}

TEST_F(ImportViews, ThunkArrayRunningOffTheBufferEndsAtItsLastWholeEntry) {
    CImportLayout layout;
    ByteVector tail = U32Bytes({0x80000005, 0x80000006});
    tail.push_back(0xFF);
    tail.push_back(0xFF); // half an entry, then the buffer ends
    CPeBuilder builder = TailImage({Fn::ByName("Unused")}, tail, layout);
    const std::uint32_t dwDescriptor =
        BuiltFileOffset(builder, 0, layout.m_dlls[0].m_dwDescriptorRva);
    builder.PokeU32(dwDescriptor + 16, TailRva(tail)); // FirstThunk
    builder.PokeU32(dwDescriptor + 0, TailRva(tail));  // OriginalFirstThunk
    Load(builder);
    ASSERT_EQ(m_document.Image().GetSize(), kTailEnd);

    for (int nSelector : {kFirstThunk, kOriginalFirstThunk}) {
        EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, nSelector), 2) << nSelector;
        EXPECT_EQ(Column(1), (std::vector<std::string>{"0x00003FF6", "0x00003FFA"}));
        EXPECT_EQ(Column(4),
                  (std::vector<std::string>{"序号 : 0x00000005 (5)", "序号 : 0x00000006 (6)"}));
    }
}

struct HintNameCase {
    const char* pszCase;
    ByteVector tail;
    // May point at or past the tail's end, to place the record outside the buffer.
    std::uint32_t dwOffset; // of the record, from the tail's start
    const char* pszHint;
    const char* pszName;
};

// ImportViews already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class ImportHintNameAtEnd : public ImportViews, public testing::WithParamInterface<HintNameCase> {};

TEST_P(ImportHintNameAtEnd, ReadsOnlyWhatLiesInsideTheBuffer) {
    const HintNameCase& testCase = GetParam();
    CImportLayout layout;
    // The RVA has its top bit clear, so the lists take it for the address of a hint and name
    // record.
    const std::uint32_t dwThunk = TailRva(testCase.tail) + testCase.dwOffset;
    Load(TailImage({Fn::RawThunk(dwThunk)}, testCase.tail, layout));
    // The thunk lies below SizeOfImage rounded up, so both lists try to read it.
    for (int nSelector : {kFirstThunk, kOriginalFirstThunk}) {
        // The row must appear even if nothing behind the thunk can be read. Hint and name fail
        // separately: a readable hint stays visible beside an unreadable name.
        ASSERT_EQ(m_list.ShowDetailList(kImportKind, 0, nSelector), 1) << nSelector;
        EXPECT_EQ(m_list.CellText(0, 2), Hex8(dwThunk));
        EXPECT_EQ(m_list.CellText(0, 3), testCase.pszHint) << nSelector;
        EXPECT_EQ(m_list.CellText(0, 4), testCase.pszName) << nSelector;
    }
}

// The five-byte tail starts at 0x3FFB. A record at offset 3 finds the bytes 4B 00, which give the
// hint 0x004B, and its name would start at 0x4000, outside. At offset 4 one byte is left, too
// little for a hint. Offset 0x1000 gives 0x4FFB, inside the rounded image size but beyond the
// buffer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportHintNameAtEnd,
    testing::Values(
        HintNameCase{"NameWithoutTerminator", Bytes({0x42, 0x00, 'T', 'a', 'i', 'l'}), 0, "0x0042",
                     "-"},
        HintNameCase{"TerminatorIsTheLastByte", Bytes({0x42, 0x00, 'O', 'K', 0}), 0, "0x0042",
                     "OK"},
        HintNameCase{"HintHalfInside", Bytes({0x42, 0x00, 'O', 'K', 0}), 4, "-", "-"},
        HintNameCase{"HintIsTheLastTwoBytes", Bytes({0x42, 0x00, 'O', 'K', 0}), 3, "0x004B", "-"},
        HintNameCase{"RecordAtTheBufferEnd", Bytes({0x42, 0x00, 'O', 'K', 0}), 5, "-", "-"},
        HintNameCase{"RecordInTheAlignmentSlack", Bytes({0x42, 0x00, 'O', 'K', 0}), 0x1000, "-",
                     "-"}),
    [](const testing::TestParamInfo<HintNameCase>& paramInfo) { return paramInfo.param.pszCase; });

TEST_F(ImportViews, DllNameWithoutTerminatorAtTheLastByteShowsUnreadable) {
    CImportLayout layout;
    CPeBuilder builder = TailImage({Fn::ByName("ExitProcess")}, Bytes({'A', 'B', 'C'}), layout);
    const std::uint32_t dwDescriptor =
        BuiltFileOffset(builder, 0, layout.m_dlls[0].m_dwDescriptorRva);
    // Offset 12 is the descriptor's Name field. It now points at the three letters that fill the
    // buffer's last bytes with no zero behind them.
    builder.PokeU32(dwDescriptor + 12, kTailEnd - 3); // Name
    Load(builder);
    EXPECT_EQ(m_list.ShowView(kImportKind, 0), 5);
    // The value column shows the stored RVA even though the text there cannot be read.
    EXPECT_EQ(m_list.CellText(3, 3), "0x00003FFD");
    EXPECT_EQ(m_list.CellText(3, 4), "导入DLL名字地址  (Name: -)");
    // The descriptor is still there and its thunks still list.
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk), 1);
    // The function names live in the import section, so the broken DLL name does not affect them.
    EXPECT_EQ(m_list.CellText(0, 4), "ExitProcess");
}

TEST_F(ImportViews, NamesLongerThanTheCapShowTheirFirstBytesAndAnEllipsis) {
    CPeBuilder builder;
    // The cap is 0x1000 bytes. The DLL name exceeds it by a single byte and the function name by
    // 0x400, so both the border and a clear excess are covered.
    builder.AddImportSection(0x2000, {{.m_strName = std::string(0x1001, 'D'),
                                       .m_functions = {Fn::ByName(std::string(0x1400, 'f'))}}});
    Load(builder);
    EXPECT_EQ(m_list.ShowView(kImportKind, 0), 5);
    EXPECT_EQ(m_list.CellText(3, 4), "导入DLL名字地址  (Name: " + std::string(0x1000, 'D') + "…)");
    EXPECT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk), 1);
    // The ellipsis is added after the 0x1000 bytes kept and does not count towards the cap.
    EXPECT_EQ(m_list.CellText(0, 4), std::string(0x1000, 'f') + "…");
}

// --- real binaries ----------------------------------------------------------------

class ImportViewsOnFixture : public CDirectoryViewTest,
                             public testing::WithParamInterface<const char*> {};

TEST_P(ImportViewsOnFixture, DescriptorViewsAndThunkListsMatchTheRecordedImports) {
    const CFixtureFacts& facts = FixtureFacts(GetParam());
    LoadFixture(facts.m_strFile);
    // Without recorded imports the loop would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(facts.m_imports.empty());
    for (std::size_t nDll = 0; nDll < facts.m_imports.size(); ++nDll) {
        const CFixtureImportDll& dll = facts.m_imports[nDll];
        SCOPED_TRACE(dll.m_strName);
        const int nIndex = static_cast<int>(nDll);

        ASSERT_EQ(m_list.ShowView(kImportKind, nIndex), 5);
        // Values in the order of the descriptor's fields. The two zeros are TimeDateStamp and
        // ForwarderChain, which these fixtures are expected to leave unset.
        const std::uint32_t values[] = {dll.m_dwOriginalFirstThunk, 0, 0, dll.m_dwNameRva,
                                        dll.m_dwFirstThunk};
        for (int nRow = 0; nRow < 5; ++nRow) {
            const auto k = static_cast<std::uint32_t>(nRow);
            // The descriptor is five consecutive DWORDs, so row 3, the name, lies 12 bytes in.
            const std::uint32_t dwRva = dll.m_dwDescriptorRva + 4 * k;
            EXPECT_EQ(m_list.CellText(nRow, 0), Hex8(FixtureFileOffset(facts, dwRva)));
            EXPECT_EQ(m_list.CellText(nRow, 1), Hex8(dwRva));
            EXPECT_EQ(m_list.CellText(nRow, 3), Hex8(values[k]));
        }
        EXPECT_EQ(m_list.CellText(3, 4), "导入DLL名字地址  (Name: " + dll.m_strName + ")");

        for (auto [nSelector, dwArray] :
             {std::pair{kFirstThunk, dll.m_dwFirstThunk},
              std::pair{kOriginalFirstThunk, dll.m_dwOriginalFirstThunk}}) {
            // An ASSERT, because the loop below reads one row per recorded function. The
            // terminating zero entry is not counted.
            ASSERT_EQ(m_list.ShowDetailList(kImportKind, nIndex, nSelector),
                      static_cast<int>(dll.m_functions.size()));
            for (std::size_t i = 0; i < dll.m_functions.size(); ++i) {
                const CFixtureImport& function = dll.m_functions[i];
                const std::uint32_t dwRva = dwArray + static_cast<std::uint32_t>(4 * i);
                // In the recorded facts an empty name marks an import by ordinal.
                const bool bByName = !function.m_strName.empty();
                // The raw thunk is shown in either case. An import by name adds its hint in four
                // hex digits, while an ordinal has no hint and gives its number in hex and
                // decimal.
                TextRow expectedRow = {Hex8(FixtureFileOffset(facts, dwRva)), Hex8(dwRva),
                                       Hex8(function.m_dwThunk),
                                       bByName ? Printed("0x%04X", function.m_wHint) : "-",
                                       bByName ? function.m_strName
                                               : Printed("序号 : 0x%08X (%u)", function.m_dwOrdinal,
                                                         function.m_dwOrdinal)};
                EXPECT_EQ(Row(static_cast<int>(i)), expectedRow) << "selector " << nSelector;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportViewsOnFixture,
                         testing::Values("hello.exe", "exports.dll", "ordinal.exe", "norelocs.exe"),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                             std::string strName = paramInfo.param;
                             // A dot is not allowed in a test name, so "hello.exe" becomes
                             // "hello".
                             return strName.substr(0, strName.find('.'));
                         });

class ImportViewsOfProcessCopy : public CDirectoryViewTest {};

TEST_F(ImportViewsOfProcessCopy, FilledIatShowsAddressesButNoNames) {
    // What a module copied out of a running process holds: the loader has put
    // the functions' addresses in other modules into the IAT.
    const CFixtureFacts& facts = FixtureFacts("hello.exe");
    // The patch goes into a copy in memory; the fixture on disk stays as it is.
    ByteVector file = ReadFileBytes(FixturePath("hello.exe"));
    const CFixtureImportDll& kernel = facts.m_imports.at(0);
    // Each entry gets its own address, 0x7C800000, 0x7C800100 and so on, so a swapped row would
    // show. The zero that ends the array is left alone, which keeps the row count unchanged.
    for (std::uint32_t i = 0; i < kernel.m_functions.size(); ++i)
        PutU32(file, FixtureFileOffset(facts, kernel.m_dwFirstThunk + 4 * i),
               0x7C800000u + 0x100 * i);
    Load(file);

    ASSERT_EQ(m_list.ShowDetailList(kImportKind, 0, kFirstThunk),
              static_cast<int>(kernel.m_functions.size()));
    for (int nRow = 0; nRow < m_list.RowCount(); ++nRow) {
        const auto dwRow = static_cast<std::uint32_t>(nRow);
        EXPECT_EQ(m_list.CellText(nRow, 1), Hex8(kernel.m_dwFirstThunk + 4 * dwRow));
        // The top bit of these addresses is clear, so they are not taken for ordinals. As RVAs
        // they lie outside the image, which leaves hint and name as "-".
        EXPECT_EQ(m_list.CellText(nRow, 2), Hex8(0x7C800000u + 0x100 * dwRow));
        EXPECT_EQ(m_list.CellText(nRow, 3), "-");
        EXPECT_EQ(m_list.CellText(nRow, 4), "-");
    }
    // The name table is untouched by the loader and still names every function.
    ASSERT_EQ(m_list.ShowDetailList(kImportKind, 0, kOriginalFirstThunk),
              static_cast<int>(kernel.m_functions.size()));
    EXPECT_EQ(m_list.CellText(0, 4), kernel.m_functions[0].m_strName);
}
} // namespace
