// The views and detail lists of the delay-load, bound import, TLS, debug and
// load configuration directories and of the Rich signature, on the built
// sample: their rows, the notes that decode a value, and what a row shows
// where its bytes are not there.

#include "DirectoryViewTesting.h"
#include "StartupImages.h"
#include "StartupLayout.h"

#include "views/DetailSelector.h"

#include <gtest/gtest.h>

using namespace startup_sample;
using namespace pe_layout;

namespace {
// Builds a PE image in memory, loads it into the list under test and compares the cells it shows
// with what was put into the image. Where expected addresses come from m_layout, LoadSample has to
// run first, since it fills both the layout and the builder that FileAddress searches. Unusual
// directories are made in one of three ways: by changing the sample before the build, by poking
// the built bytes and loading again, or by adding a directory at the end of the buffer. The node
// kinds and table selectors are cast to int once here, because the list's calls are given plain
// numbers.
constexpr int kDelay = static_cast<int>(NodeKind::DelayImportDescriptor);
constexpr int kBound = static_cast<int>(NodeKind::BoundImportDirectory);
constexpr int kTls = static_cast<int>(NodeKind::TlsDirectory);
constexpr int kDebug = static_cast<int>(NodeKind::DebugDirectory);
constexpr int kLoadConfig = static_cast<int>(NodeKind::LoadConfigDirectory);
constexpr int kRich = static_cast<int>(NodeKind::RichHeader);
constexpr int kNameTable = static_cast<int>(ThunkSelector::OriginalFirstThunk);
constexpr int kAddressTable = static_cast<int>(ThunkSelector::FirstThunk);

// The file offset of an RVA of the sample: each directory has a section of
// its own, in the order of BuildStartupImage, one file-alignment unit each.
class StartupViews : public CDirectoryViewTest {
protected:
    // Replaces the builder and the layout together, so addresses read from m_layout before a
    // second call no longer belong to the loaded image.
    void LoadSample(const CStartupSample& sample = DefaultStartupSample()) {
        m_builder = BuildStartupImage(sample, &m_layout);
        Load(m_builder);
    }
    // Finds the section whose data covers the RVA. The upper bound is the size of the data and not
    // a virtual size, so an address behind the stored bytes matches no section.
    std::string FileAddress(std::uint32_t dwRva) {
        for (std::size_t i = 0; i < m_builder.SectionCount(); ++i) {
            const CSectionSpec& section = m_builder.Section(i);
            if (dwRva >= section.m_dwVirtualAddress &&
                dwRva < section.m_dwVirtualAddress + section.m_data.size())
                return Hex8(BuiltFileOffset(m_builder, i, dwRva));
        }
        // An RVA in no section is taken as its own file offset, which holds for the headers, as
        // they are mapped from offset 0.
        return Hex8(dwRva);
    }
    // Picks cells of one row in the order the columns are given, for checks that leave the other
    // cells out.
    TextRow Cells(int nRow, std::initializer_list<int> columns) const {
        TextRow cells;
        for (int nColumn : columns)
            cells.push_back(m_list.CellText(nRow, nColumn));
        return cells;
    }

    // Kept after the build because FileAddress reads its sections, and so that a test can poke
    // bytes and load the image again.
    CPeBuilder m_builder;
    // Holds the RVAs chosen during the build, so that expected values need not repeat them as
    // numbers.
    CStartupSampleLayout m_layout;
};

TEST_F(StartupViews, DelayDescriptorListsItsEightFields) {
    LoadSample();
    // In the field views column 0 is the file address, 1 the RVA, 2 the definition, 3 the stored
    // value and 4 the note. The count is asserted because the checks below index the rows.
    ASSERT_EQ(m_list.ShowView(kDelay, 0), 8);
    const CDelayImportDllLayout& dll = m_layout.m_delay.m_dlls[0];
    const std::vector<std::string> definitions = {"DWORD  Attributes",
                                                  "DWORD  DllNameRVA",
                                                  "DWORD  ModuleHandleRVA",
                                                  "DWORD  ImportAddressTableRVA",
                                                  "DWORD  ImportNameTableRVA",
                                                  "DWORD  BoundImportAddressTableRVA",
                                                  "DWORD  UnloadInformationTableRVA",
                                                  "DWORD  TimeDateStamp"};
    EXPECT_EQ(Column(2), definitions);
    // Attributes 1 says that the descriptor's addresses are RVAs, so the layout's numbers appear
    // here without ImageBase added.
    const std::vector<std::string> values = {Hex8(1),
                                             Hex8(dll.m_dwNameRva),
                                             Hex8(dll.m_dwModuleHandleRva),
                                             Hex8(dll.m_dwAddressTableRva),
                                             Hex8(dll.m_dwNameTableRva),
                                             Hex8(0),
                                             Hex8(0),
                                             Hex8(0)};
    EXPECT_EQ(Column(3), values);
    for (int nRow = 0; nRow < 8; ++nRow) {
        // Each field is a DWORD, so row n lies 4 * n bytes into the descriptor: row 7, the time
        // stamp, at +28.
        const std::uint32_t dwRva = dll.m_dwDescriptorRva + 4 * static_cast<std::uint32_t>(nRow);
        EXPECT_EQ(Cells(nRow, {0, 1}), (TextRow{FileAddress(dwRva), Hex8(dwRva)})) << nRow;
    }
    EXPECT_EQ(Row(0)[4], "属性  (RVA 寻址)");
    EXPECT_EQ(Row(1)[4], "延迟导入DLL名字地址  (Name: USER32.dll)");
    EXPECT_EQ(Row(2)[4], "模块句柄的地址。DLL加载后，其句柄存放在这里。  (RVA，所在节 : .didat)");
    EXPECT_EQ(Row(5)[4], "绑定IAT的地址，可选。  (未使用)");
    // The stored stamp is 0, which is noted as -1 and not as a date in 1970.
    EXPECT_EQ(Row(7)[4], "绑定时间  (-1)");
}

TEST_F(StartupViews, OldDelayDescriptorSaysItsAddressesAreVirtual) {
    LoadSample();
    ASSERT_EQ(m_list.ShowView(kDelay, 1), 8);
    const CDelayImportDllLayout& dll = m_layout.m_delay.m_dlls[1];
    // Attributes 0 makes the addresses virtual. The value cells keep them as stored, with
    // ImageBase included, while the notes give the RVA left after subtracting it; the DLL's name
    // is still found through that RVA.
    EXPECT_EQ(Row(0)[3], Hex8(0));
    EXPECT_EQ(Row(0)[4], "属性  (虚拟地址寻址 (旧链接器)，地址减去 ImageBase 得 RVA)");
    EXPECT_EQ(Row(1)[3], Hex8(kImageBase + dll.m_dwNameRva));
    EXPECT_EQ(Row(1)[4], "延迟导入DLL名字地址  (Name: OLDSTYLE.dll, 虚拟地址，RVA : " +
                             Hex8(dll.m_dwNameRva) + ")");
    EXPECT_EQ(Row(4)[4], "INT(导入函数名称表)的地址，指向一个以0结尾的IMAGE_THUNK_DATAs数组。  "
                         "(虚拟地址，RVA : " +
                             Hex8(dll.m_dwNameTableRva) + ")");
    // A field of 0 holds no address.
    EXPECT_EQ(Row(5)[4], "绑定IAT的地址，可选。  (未使用)");
    EXPECT_EQ(Row(7)[4], "绑定时间  (2023/11/15 [06:13:20])");
}

// Some linkers wrote RVAs into descriptors they left at Attributes 0: a value
// below ImageBase cannot be a virtual address of the image, so it is read as
// an RVA, and the note says so.
TEST_F(StartupViews, OldDelayDescriptorReadsAddressesBelowImageBaseAsRvas) {
    LoadSample();
    const CDelayImportDllLayout& dll = m_layout.m_delay.m_dlls[1];
    // FileAddress returns text for the cells, so it is parsed back as base 16 to get the number
    // PokeU32 needs.
    const auto fileOffset = [this](std::uint32_t dwRva) {
        return std::stoull(FileAddress(dwRva), nullptr, 16);
    };
    // Offset 4 is DllNameRVA, the second field. Only this field and the first name table entry
    // become RVAs while the rest stay virtual addresses, so the list has to decide value by value
    // and not once for the descriptor.
    m_builder.PokeU32(fileOffset(dll.m_dwDescriptorRva + 4), dll.m_dwNameRva);
    m_builder.PokeU32(fileOffset(dll.m_dwNameTableRva), dll.m_hintNameRvas[0]);
    // Loading comes after both pokes, so that the list is given the changed image.
    Load(m_builder);
    ASSERT_EQ(m_list.ShowView(kDelay, 1), 8);
    EXPECT_EQ(Row(0)[4], "属性  (虚拟地址寻址 (旧链接器)，地址减去 ImageBase 得 RVA)");
    EXPECT_EQ(Row(1)[3], Hex8(dll.m_dwNameRva));
    EXPECT_EQ(Row(1)[4], "延迟导入DLL名字地址  (Name: OLDSTYLE.dll, 小于 ImageBase，按 RVA，"
                         "所在节 : .didat)");
    // The other fields still hold virtual addresses.
    EXPECT_EQ(Row(4)[4], "INT(导入函数名称表)的地址，指向一个以0结尾的IMAGE_THUNK_DATAs数组。  "
                         "(虚拟地址，RVA : " +
                             Hex8(dll.m_dwNameTableRva) + ")");
    ASSERT_EQ(m_list.ShowDetailList(kDelay, 1, kNameTable), 1);
    EXPECT_EQ(Cells(0, {2, 3, 4}), (TextRow{Hex8(dll.m_hintNameRvas[0]), "0x0007", "Legacy"}));
}

TEST_F(StartupViews, DelayTablesNameEachFunctionFromTheNameTable) {
    LoadSample();
    const CDelayImportDllLayout& dll = m_layout.m_delay.m_dlls[0];
    const std::vector<std::string> titles = {"Thunk地址(文件)", " Thunk地址(内存)", " Thunk值",
                                             " 线索", " 函数名"};
    // Both tables must show the same hints and names; only the addresses and raw values differ. In
    // 0x80000010 the top bit marks an import by ordinal, with the number in the low 16 bits:
    // 0x0010 = 16. Such an import has no hint, hence the "-".
    const struct {
        int m_nSelector;
        std::uint32_t m_dwArray;
        std::vector<std::uint32_t> m_values;
    } cases[] = {
        {kNameTable, dll.m_dwNameTableRva, {dll.m_hintNameRvas[0], 0x80000010}},
        {kAddressTable, dll.m_dwAddressTableRva, dll.m_addressTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_nSelector);
        // Two functions give two rows; the zero entry that ends the table is not listed.
        ASSERT_EQ(m_list.ShowDetailList(kDelay, 0, c.m_nSelector), 2);
        EXPECT_EQ(ColumnTitles(), titles);
        EXPECT_EQ(Table(), (TextTable{{FileAddress(c.m_dwArray), Hex8(c.m_dwArray),
                                       Hex8(c.m_values[0]), "0x0283", "MessageBoxA"},
                                      {FileAddress(c.m_dwArray + 4), Hex8(c.m_dwArray + 4),
                                       Hex8(c.m_values[1]), "-", "序号 : 0x00000010 (16)"}}));
    }
    // The old descriptor's name table holds the record's virtual address.
    ASSERT_EQ(m_list.ShowDetailList(kDelay, 1, kNameTable), 1);
    EXPECT_EQ(Cells(0, {2, 3, 4}),
              (TextRow{Hex8(kImageBase + m_layout.m_delay.m_dlls[1].m_hintNameRvas[0]), "0x0007",
                       "Legacy"}));
    // Neither of these selectors names one of the two thunk tables, so the descriptor gives no
    // rows although both its tables exist.
    for (int nSelector : {0, 3, -1})
        EXPECT_EQ(m_list.ShowDetailList(kDelay, 0, nSelector), 0) << nSelector;
    // Descriptors 0 and 1 were listed above; an index past them gives an empty list and not
    // another descriptor's table.
    EXPECT_EQ(m_list.ShowDetailList(kDelay, 2, kNameTable), 0);
}

TEST_F(StartupViews, BoundImportsListEveryDescriptorAndForwarderWithTheirNames) {
    LoadSample();
    // Nine rows are three records of three fields: KERNEL32.dll in rows 0 to 2, its forwarder
    // NTDLL.DLL in 3 to 5 and USER32.dll in 6 to 8. The zero descriptor that ends the table adds
    // none.
    ASSERT_EQ(m_list.ShowView(kBound, 0), 9);
    EXPECT_EQ(Cells(0, {0, 1, 2, 3}), (TextRow{FileAddress(kBoundRva), Hex8(kBoundRva),
                                               "DWORD  TimeDateStamp", Hex8(0x6553F100)}));
    // 0x6553F100 is 1700000000 seconds, which is 2023-11-14 22:13:20 in UTC; the note shows the
    // time eight hours ahead of that.
    EXPECT_EQ(Row(0)[4], "绑定的DLL的时间戳  (2023/11/15 [06:13:20])");
    EXPECT_EQ(Row(1)[3], Printed("0x%04X", m_layout.m_bound.m_nameOffsets[0]));
    EXPECT_EQ(Row(1)[4], "DLL名字相对于绑定输入表开始的偏移  (Name: KERNEL32.dll)");
    // The count of 1 makes the next record a forwarder and not a descriptor. That is why the third
    // field of that record, row 5, is Reserved where a descriptor has its count.
    EXPECT_EQ(Cells(2, {2, 3}), (TextRow{"WORD   NumberOfModuleForwarderRefs", "0x0001"}));
    EXPECT_EQ(Row(4)[4], "转发目标DLL名字相对于绑定输入表开始的偏移  (Name: NTDLL.DLL)");
    EXPECT_EQ(Row(5)[2], "WORD   Reserved");
    EXPECT_EQ(Row(7)[4], "DLL名字相对于绑定输入表开始的偏移  (Name: USER32.dll)");
}

TEST_F(StartupViews, TlsDirectoryShowsTheRvaBesideEachVirtualAddress) {
    LoadSample();
    ASSERT_EQ(m_list.ShowView(kTls, 0), 6);
    const std::uint32_t dwCallbacks = m_layout.m_tls.m_dwCallbacksRva;
    // AddressOfCallBacks is the fourth DWORD, 12 bytes into the directory. The value cell keeps
    // the virtual address and the note gives the RVA.
    EXPECT_EQ(Row(3), (TextRow{FileAddress(kTlsRva + 12), Hex8(kTlsRva + 12),
                               "DWORD  AddressOfCallBacks", Hex8(kImageBase + dwCallbacks),
                               "TLS回调函数数组的地址，数组以0结尾  (虚拟地址，RVA : " +
                                   Hex8(dwCallbacks) + ")"}));
    // This field is a number of bytes and not an address, so no RVA follows the text.
    EXPECT_EQ(Row(4)[4], "模板数据之后填0的字节数");
}

TEST_F(StartupViews, TlsCallbackListGivesVaRvaAndSection) {
    CStartupSample sample = DefaultStartupSample();
    sample.m_tlsCallbacks.push_back(0x00300000);           // below ImageBase
    sample.m_tlsCallbacks.push_back(kImageBase + 0x7F000); // in no section
    LoadSample(sample);
    // The default sample's two callbacks come first, then the two added above. The zero that ends
    // the array is not a row.
    ASSERT_EQ(m_list.ShowDetailList(kTls, 0, 0), 4);
    EXPECT_EQ(ColumnTitles(),
              (std::vector<std::string>{"回调地址(文件)", " 回调地址(内存)", " 回调函数(VA)",
                                        " 回调函数(RVA)", " 所在节"}));
    const std::uint32_t dwArray = m_layout.m_tls.m_dwCallbacksRva;
    EXPECT_EQ(Row(0), (TextRow{FileAddress(dwArray), Hex8(dwArray), Hex8(kImageBase + kTextRva),
                               Hex8(kTextRva), ".text"}));
    EXPECT_EQ(Cells(1, {1, 3, 4}), (TextRow{Hex8(dwArray + 4), Hex8(kTextRva + 0x20), ".text"}));
    // Below ImageBase there is no RVA to give, so both the RVA and the section are "-". The next
    // row does have an RVA, 0x7F000, but no section covers it, which reads "UnKnown".
    EXPECT_EQ(Cells(2, {2, 3, 4}), (TextRow{Hex8(0x00300000), "-", "-"}));
    EXPECT_EQ(Cells(3, {3, 4}), (TextRow{Hex8(0x7F000), "UnKnown"}));
}

TEST_F(StartupViews, CodeViewEntryAddsTheRsdsRecord) {
    LoadSample();
    // The entry's own eight fields are followed by four rows read from the data it points at:
    // signature, GUID, age and path.
    ASSERT_EQ(m_list.ShowView(kDebug, 0), 12);
    const std::uint32_t dwData = m_layout.m_debug.m_dataRvas[0];
    EXPECT_EQ(Row(4)[4], "调试数据类型  (CODEVIEW)");
    // 0x53445352 is "RSDS" read as a little-endian DWORD. The GUID in the next row follows the
    // same order in its first three groups: 71 94 B8 F8 prints as F8B89471 and 05 14 as 1405,
    // while the last eight bytes keep their stored order.
    EXPECT_EQ(Row(8), (TextRow{FileAddress(dwData), Hex8(dwData), "DWORD  CvSignature",
                               Hex8(0x53445352), "CodeView签名  (RSDS)"}));
    // The GUID's bytes as stored, and its registry text in the note.
    EXPECT_EQ(Row(9), (TextRow{FileAddress(dwData + 4), Hex8(dwData + 4), "GUID   Signature",
                               "71 94 B8 F8 05 14 19 5D 02 B8 F7 2B 53 FD 58 7E ",
                               "PDB文件的GUID  ({F8B89471-1405-5D19-02B8-F72B53FD587E})"}));
    // The signature takes 4 bytes and the GUID 16, which puts Age at 4 + 16 = 20 and the path at
    // 24.
    EXPECT_EQ(Cells(10, {1, 2, 3}), (TextRow{Hex8(dwData + 20), "DWORD  Age", Hex8(3)}));
    EXPECT_EQ(Cells(11, {1, 2, 3}),
              (TextRow{Hex8(dwData + 24), "CHAR   PdbFileName[]", "C:\\build\\sample.pdb"}));
}

TEST_F(StartupViews, CodeViewRecordsOfEachKindAndNone) {
    // The rows behind the entry depend on how much of the record is understood. "NB10", 0x3031424E
    // as a DWORD, gives its five fields; an unknown signature shows its value and stops there; a
    // record that cannot be read keeps the signature row with "-"; an entry of another type adds
    // nothing.
    const struct {
        const char* m_pszName;
        CDebugEntrySpec m_entry;
        std::vector<std::string> m_definitions; // of the rows behind the entry's eight
        std::vector<std::string> m_values;
    } cases[] = {
        {"Nb10",
         {debug_directory::kTypeCodeView, Nb10Record(0x6553F100, 2, "old.pdb")},
         {"DWORD  CvSignature", "DWORD  Offset", "DWORD  Signature", "DWORD  Age",
          "CHAR   PdbFileName[]"},
         {Hex8(0x3031424E), Hex8(0), Hex8(0x6553F100), Hex8(2), "old.pdb"}},
        {"NotMapped",
         {debug_directory::kTypeCodeView, RsdsRecord({}, 1, "x.pdb"), false},
         {"DWORD  CvSignature"},
         {"-"}},
        {"UnknownSignature",
         {debug_directory::kTypeCodeView, U32Bytes({0x12345678, 0})},
         {"DWORD  CvSignature"},
         {Hex8(0x12345678)}},
        {"Pogo", {debug_directory::kTypePogo, ByteVector(16, 1)}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        CStartupSample sample = DefaultStartupSample();
        // Replaces the default entries, so the case under test is entry 0.
        sample.m_debugEntries = {c.m_entry};
        LoadSample(sample);
        const int nRows = m_list.ShowView(kDebug, 0);
        // Asserted before the loop, since that reads one row behind the first eight for each
        // expected definition.
        ASSERT_EQ(nRows, 8 + static_cast<int>(c.m_definitions.size()));
        for (std::size_t i = 0; i < c.m_definitions.size(); ++i) {
            EXPECT_EQ(Row(8 + static_cast<int>(i))[2], c.m_definitions[i]);
            EXPECT_EQ(Row(8 + static_cast<int>(i))[3], c.m_values[i]);
        }
    }
}

TEST_F(StartupViews, PdbPathRunningIntoTheBufferEndIsUnreadable) {
    CStartupSample sample = DefaultStartupSample();
    CPeBuilder builder = BuildStartupImage(sample);
    ByteVector record = RsdsRecord({}, 1, "cut.pdb");
    record.pop_back(); // the path's zero
    // The debug entry holds the address of its record, so the directory has to be built for the
    // RVA it will be placed at; the callback receives that address.
    auto [tail, dwRva] = MakeAtTail([&record](std::uint32_t dwAt) {
        return BuildDebugDirectory({{debug_directory::kTypeCodeView, record}}, dwAt);
    });
    // The directory goes to the end of the buffer, so no later byte can serve as the missing zero.
    // The declared size covers the entries alone: with the record included, its bytes would count
    // as further entries.
    AddTailDirectory(builder, kDebugDirectory, dwRva, std::move(tail.m_bytes),
                     tail.m_dwEntriesSize);
    Load(builder);
    // Still twelve rows: the path keeps its row, but its value becomes "-" instead of the
    // characters up to the buffer's end.
    ASSERT_EQ(m_list.ShowView(kDebug, 0), 12);
    EXPECT_EQ(Row(11)[2], "CHAR   PdbFileName[]");
    EXPECT_EQ(Row(11)[3], "-");
}

TEST_F(StartupViews, DebugEntryTypesAreNamedOrNumbered) {
    CStartupSample sample = DefaultStartupSample();
    // Types 12 and 20 have names, while 18 and 0x7FFF do not and are noted in decimal, 0x7FFF as
    // 32767. None is a CodeView entry, so each view stays at eight rows.
    sample.m_debugEntries = {{12}, {20}, {18}, {0x7FFF}};
    LoadSample(sample);
    const std::vector<std::string> notes = {"VC_FEATURE", "EX_DLLCHARACTERISTICS", "18", "32767"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(m_list.ShowView(kDebug, i), 8);
        EXPECT_EQ(Row(4)[4], "调试数据类型  (" + notes[static_cast<std::size_t>(i)] + ")");
    }
    // The four entries have the indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(m_list.ShowView(kDebug, 4), 0);
}

TEST_F(StartupViews, LoadConfigListsTheFieldsInsideItsSize) {
    // A field is listed when it ends within Size. With 0x40 = 64 the last is SecurityCookie, in
    // bytes 60 to 63; with 0x5E = 94 the WORD at 92 still fits. Size itself is listed even when it
    // claims 0 or 2 bytes, and past 0xC0 the count stays at 52.
    const struct {
        std::uint32_t m_dwSize;
        int m_nRows;
        const char* m_pszLast;
    } cases[] = {
        {0, 1, "DWORD  Size"},
        {2, 1, "DWORD  Size"},
        {0x40, 18, "DWORD  SecurityCookie"},      // the oldest layout with /GS
        {0x48, 20, "DWORD  SEHandlerCount"},      // with SafeSEH
        {0x5C, 25, "DWORD  GuardFlags"},          // with Guard CF
        {0x5E, 26, "WORD   CodeIntegrity.Flags"}, // a field cut by Size is left out
        {0xC0, 52, "DWORD  GuardMemcpyFunctionPointer"},
        {0x1000, 52, "DWORD  GuardMemcpyFunctionPointer"}, // newer than any field known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_dwSize);
        CStartupSample sample = DefaultStartupSample();
        sample.m_loadConfig.m_dwSize = c.m_dwSize;
        LoadSample(sample);
        ASSERT_EQ(m_list.ShowView(kLoadConfig, 0), c.m_nRows);
        // The cell shows the stored Size unchanged, also where the rows cannot follow it, as with
        // 0 and 0x1000.
        EXPECT_EQ(Row(0)[3], Hex8(c.m_dwSize));
        EXPECT_EQ(Row(c.m_nRows - 1)[2], c.m_pszLast);
    }
}

TEST_F(StartupViews, LoadConfigDecodesCookieTablesAndGuardFlags) {
    LoadSample();
    ASSERT_EQ(m_list.ShowView(kLoadConfig, 0), 52);
    const CLoadConfigLayout& layout = m_layout.m_loadConfig;
    // Offset 60 would be row 15 if each field were a DWORD. Two DWORDs before it are split into
    // pairs of WORDs with a row each, which makes it row 17.
    EXPECT_EQ(
        Row(17),
        (TextRow{FileAddress(kLoadConfigRva + 60), Hex8(kLoadConfigRva + 60),
                 "DWORD  SecurityCookie", Hex8(kImageBase + layout.m_dwCookieRva),
                 "安全Cookie(/GS)的地址  (虚拟地址，RVA : " + Hex8(layout.m_dwCookieRva) + ")"}));
    EXPECT_EQ(Cells(19, {2, 3}), (TextRow{"DWORD  SEHandlerCount", Hex8(2)}));
    // The entry size is 4 bytes of RVA plus the count in the top four bits of GuardFlags, here 1
    // flag byte: 4 + 1 = 5.
    EXPECT_EQ(Row(24)[4], "Guard 标志  (CF_INSTRUMENTED, CF_FUNCTION_TABLE_PRESENT, 表项大小 : 5)");
}

TEST_F(StartupViews, LoadConfigTablesListTheirEntries) {
    LoadSample();
    const CLoadConfigLayout& layout = m_layout.m_loadConfig;
    const std::vector<std::string> titles = {"表项地址(文件)", " 表项地址(内存)", " 函数(RVA)",
                                             " 标志", " 所在节"};
    // The SafeSEH table holds bare RVAs, so row 1 lies 4 bytes behind row 0 and its flag cell is
    // "-".
    ASSERT_EQ(
        m_list.ShowDetailList(kLoadConfig, 0, static_cast<int>(LoadConfigTable::SafeSehHandlers)),
        2);
    EXPECT_EQ(ColumnTitles(), titles);
    EXPECT_EQ(Row(1),
              (TextRow{FileAddress(layout.m_dwSehTableRva + 4), Hex8(layout.m_dwSehTableRva + 4),
                       Hex8(kTextRva + 0x60), "-", ".text"}));
    // Guard entries carry a flag byte behind the RVA, so the addresses checked below are 5 bytes
    // apart.
    ASSERT_EQ(
        m_list.ShowDetailList(kLoadConfig, 0, static_cast<int>(LoadConfigTable::GuardCfFunctions)),
        3);
    EXPECT_EQ(ColumnTitles(), titles);
    EXPECT_EQ(Column(1), (std::vector<std::string>{Hex8(layout.m_dwGuardTableRva),
                                                   Hex8(layout.m_dwGuardTableRva + 5),
                                                   Hex8(layout.m_dwGuardTableRva + 10)}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0x00  ()", "0x01  (FID_SUPPRESSED)",
                                                   "0x02  (EXPORT_SUPPRESSED)"}));
    // The last function's RVA lies in no section; its entry is listed all the same, with "UnKnown"
    // in place of a name.
    EXPECT_EQ(Column(4), (std::vector<std::string>{".text", ".text", "UnKnown"}));
    // Neither number selects one of the two tables, so no rows come back.
    for (int nSelector : {0, 3})
        EXPECT_EQ(m_list.ShowDetailList(kLoadConfig, 0, nSelector), 0);
}

TEST_F(StartupViews, GuardTableWithoutFlagBytesShowsNoFlags) {
    CStartupSample sample = DefaultStartupSample();
    // Keeps the two flag bits 0x100 and 0x400 but clears the top four bits, so an entry is the
    // 4-byte RVA alone.
    sample.m_loadConfig.m_dwGuardFlags = 0x00000500;
    LoadSample(sample);
    ASSERT_EQ(
        m_list.ShowDetailList(kLoadConfig, 0, static_cast<int>(LoadConfigTable::GuardCfFunctions)),
        3);
    // These values also prove the step between entries: read 5 bytes apart, the second and third
    // would start inside the wrong entry.
    EXPECT_EQ(Column(2),
              (std::vector<std::string>{Hex8(kTextRva), Hex8(kTextRva + 0x20), Hex8(0x1F000)}));
    // "-" means that no flag byte is stored, unlike "0x00  ()", which is a stored byte with no
    // flag set.
    EXPECT_EQ(Column(3), (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(StartupViews, RichHeaderShowsEachToolAndTheChecksum) {
    LoadSample();
    // Six rows are the start mark, three tools, the end mark and the key. The three padding DWORDs
    // from 0x84 to 0x8F get none, so the tools begin at 0x90 and follow each other 8 bytes apart.
    ASSERT_EQ(m_list.ShowView(kRich, 0), 6);
    // The checksum is taken over the 0x80 bytes in front of the signature and the tool list. The
    // sample's key equals it, so the last row can report a match.
    const std::uint32_t dwKey = RichChecksum(ByteVector(m_file.begin(), m_file.begin() + 0x80),
                                             0x80, DefaultStartupSample().m_rich.m_tools);
    // The signature lies in the headers, where file offset and RVA are the same. The start mark is
    // shown as stored, still xored with the key, but the tools are decrypted: 0x010475CF splits
    // into product 0x0104 = 260 and build 0x75CF = 30159.
    EXPECT_EQ(
        Table(),
        (TextTable{{Hex8(0x80), Hex8(0x80), "DWORD  DanS", Hex8(rich::kDans ^ dwKey),
                    "Rich 头开始标记  (与密钥异或后为 \"DanS\")"},
                   {Hex8(0x90), Hex8(0x90), "DWORD  CompId, Count", Hex8(0x010475CF),
                    "工具条目(已解密)  (产品ID: 0x0104 (260), 版本号: 30159, 次数: 12)"},
                   {Hex8(0x98), Hex8(0x98), "DWORD  CompId, Count", Hex8(0x010575CF),
                    "工具条目(已解密)  (产品ID: 0x0105 (261), 版本号: 30159, 次数: 3)"},
                   {Hex8(0xA0), Hex8(0xA0), "DWORD  CompId, Count", Hex8(0x0102784B),
                    "工具条目(已解密)  (产品ID: 0x0102 (258), 版本号: 30795, 次数: 1)"},
                   {Hex8(0xA8), Hex8(0xA8), "DWORD  Rich", Hex8(rich::kRich), "Rich 头结束标记"},
                   {Hex8(0xAC), Hex8(0xAC), "DWORD  XorKey", Hex8(dwKey),
                    "异或密钥，也是校验和  (校验和正确)"}}));
}

TEST_F(StartupViews, RichHeaderWithAForgedKeySaysTheChecksumFails) {
    CStartupSample sample = DefaultStartupSample();
    // The sample is built with this key in place of the checksum. The list decodes with the stored
    // key, so all six rows still appear and only the comparison in the last one fails.
    sample.m_rich.m_dwKey = 0x11111111;
    LoadSample(sample);
    ASSERT_EQ(m_list.ShowView(kRich, 0), 6);
    // Computed from the loaded file, since the note has to name the checksum the key should have
    // matched.
    const std::uint32_t dwSum = RichChecksum(ByteVector(m_file.begin(), m_file.begin() + 0x80),
                                             0x80, sample.m_rich.m_tools);
    EXPECT_EQ(Row(5)[4], "异或密钥，也是校验和  (校验和不符，计算值为 " + Hex8(dwSum) + ")");
}

TEST_F(StartupViews, ViewsWithoutTheirStructureGiveColumnsAndNoRows) {
    // An image from a default builder has none of the structures these views read.
    Load(CPeBuilder());
    for (int nKind : {kDelay, kBound, kTls, kDebug, kLoadConfig, kRich}) {
        SCOPED_TRACE(nKind);
        EXPECT_EQ(m_list.ShowView(nKind, 0), 0);
        // The columns depend on the kind alone, so they are set up even when there is no row to
        // fill them.
        EXPECT_EQ(m_list.ColumnCount(), 5);
    }
    for (int nKind : {kDelay, kTls, kLoadConfig}) {
        EXPECT_EQ(m_list.ShowDetailList(nKind, 0, 1), 0);
        EXPECT_EQ(m_list.ColumnCount(), 5);
    }
}

TEST_F(StartupViews, DefinitionColumnWidthsOfTheNewKinds) {
    // Indexed by nKind - 10, so the widths must stay in the order of the node kinds 10 to 15.
    const std::vector<int> widths = {260, 230, 230, 200, 290, 200};
    for (int nKind = 10; nKind <= 15; ++nKind) {
        m_list.InitFieldColumns(nKind);
        EXPECT_EQ(m_list.ColumnWidth(2), widths[static_cast<std::size_t>(nKind - 10)]) << nKind;
        // Clears the list before the next kind, so that column 2 is the one that kind has just set
        // up.
        m_list.ResetList();
    }
}
} // namespace

namespace {
TEST_F(StartupViews, FieldsPastTheBufferEndShowTheUnreadableCell) {
    // The TLS directory's first 14 bytes end the buffer: AddressOfCallBacks
    // is cut in half, the two fields behind it are not there at all.
    CPeBuilder builder = BuildStartupImage(DefaultStartupSample());
    const std::uint32_t dwRva = TailRva(14);
    // Built whole and cut afterwards, so the fields that survive hold the same addresses as in a
    // complete directory.
    ByteVector bytes = BuildTlsDirectory({}, dwRva, kImageBase).m_bytes;
    bytes.resize(14);
    // The declared size stays that of a full directory; only the buffer is short. The view
    // therefore still lists all six fields and has to mark the unreadable ones.
    AddTailDirectory(builder, kTlsDirectory, dwRva, std::move(bytes), tls_directory::kSize);
    Load(builder);
    ASSERT_EQ(m_list.ShowView(kTls, 0), 6);
    // The first three fields fill bytes 0 to 11 and are shown as stored, though they point at +28,
    // +36 and +24, past the 14 bytes that exist.
    EXPECT_EQ(Column(3), (std::vector<std::string>{Hex8(kImageBase + dwRva + 28),
                                                   Hex8(kImageBase + dwRva + 36),
                                                   Hex8(kImageBase + dwRva + 24), "-", "-", "-"}));
    EXPECT_EQ(Row(3)[4], "TLS回调函数数组的地址，数组以0结尾  (-)");
    // The address comes from the field's offset, 5 * 4 = 20, and not from its bytes, so it is
    // given even where the value is "-".
    EXPECT_EQ(Row(5)[1], Hex8(dwRva + 20));
    // The callback array's own address cannot be read whole, so there is nothing to follow and the
    // list stays empty.
    EXPECT_EQ(m_list.ShowDetailList(kTls, 0, 0), 0);
}
} // namespace
