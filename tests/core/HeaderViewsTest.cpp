#include "PeBuilder.h"
#include "TestNames.h"
#include "TestPlatform.h"
#include "cmn/oxl_Log.h"
#include "views/FieldTable.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {
// The values are the list's column indexes, so their order must match the order in which the
// columns are inserted.
enum Column { kFileAddr = 0, kMemAddr = 1, kDefinition = 2, kValue = 3, kNote = 4 };

// One byte of data is enough for tests that look only at the section's header; a test that needs
// real contents replaces m_data afterwards.
CSectionSpec MakeSection(std::string strName, std::uint32_t dwVirtualAddress,
                         std::uint32_t dwCharacteristics = pe_layout::kSectionInitializedData |
                                                           pe_layout::kSectionRead) {
    CSectionSpec section;
    section.m_strName = std::move(strName);
    section.m_dwVirtualAddress = dwVirtualAddress;
    section.m_data = {0xC3};
    section.m_dwCharacteristics = dwCharacteristics;
    return section;
}

class HeaderViews : public testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed, or a later log call would write into a dead object.
        SetLogSink([this](const std::string& strLine) { m_logLines.push_back(strLine); });
    }
    void TearDown() override { SetLogSink(nullptr); }

    void Load(const CPeBuilder& builder) {
        m_file = builder.Build();
        // A fatal assertion leaves only this helper, not the test that called it. After a failed
        // load the test body goes on, and its own checks will fail as well.
        ASSERT_EQ(m_list.GetImage().LoadFileBytes(m_file.data(), m_file.size()), 0);
    }
    std::string Cell(int nRow, int nColumn) const { return m_list.CellText(nRow, nColumn); }
    std::vector<std::string> ColumnTexts(int nColumn) const {
        std::vector<std::string> texts;
        for (int nRow = 0; nRow < m_list.RowCount(); ++nRow)
            texts.push_back(Cell(nRow, nColumn));
        return texts;
    }
    // Header fields lie where file offset and RVA agree: both columns must match.
    void ExpectAddresses(const std::vector<std::pair<int, std::string>>& rows) const {
        // The row number goes into the failure message because one call usually covers several
        // rows.
        for (const auto& [nRow, strAddress] : rows) {
            EXPECT_EQ(Cell(nRow, kFileAddr), strAddress) << "row " << nRow;
            EXPECT_EQ(Cell(nRow, kMemAddr), strAddress) << "row " << nRow;
        }
    }

    CPeListCtrl m_list;
    ByteVector m_file;
    std::vector<std::string> m_logLines;
};

// --- dispatch and columns ------------------------------------------------------

TEST_F(HeaderViews, InvalidKindsLeaveAnEmptyListAndLogTwice) {
    Load(CPeBuilder());
    for (int nVar : {0, 22, -1, INT_MIN}) {
        // A full list first, so emptying is seen.
        ASSERT_EQ(m_list.ShowView(1, 0), 19);
        m_logLines.clear();

        EXPECT_EQ(m_list.ShowView(nVar, 0), 0) << nVar;
        EXPECT_EQ(m_list.ColumnCount(), 0) << nVar;
        EXPECT_EQ(m_list.RowCount(), 0) << nVar;
        const std::string strMessage = "错误的标志！ nVar : " + std::to_string(nVar);
        EXPECT_EQ(m_logLines,
                  (std::vector<std::string>{"*** Error ***  PeListCtrl(279): " + strMessage,
                                            "*** Error ***  PeListCtrl(166): " + strMessage}));
    }
}

TEST_F(HeaderViews, ColumnsPerKind) {
    // Only the definition column's width depends on the kind. Kinds count from 1 and the array
    // from 0, so kind 2 takes entry 1, which is 230.
    constexpr std::array<int, 9> kDefinitionWidths = {130, 230, 200, 230, 150, 200, 170, 200, 170};
    for (int nVar = 1; nVar <= 9; ++nVar) {
        // The columns are set up directly here, without ShowView, so the list has to be emptied by
        // hand; otherwise the columns of the previous kind could still be counted.
        m_list.ResetList();
        m_list.InitFieldColumns(nVar);
        ASSERT_EQ(m_list.ColumnCount(), 5) << nVar;
        // Titles after the first keep the blank that follows each ';'.
        EXPECT_EQ(m_list.ColumnTitle(0), "地址(文件)");
        EXPECT_EQ(m_list.ColumnTitle(1), " 地址(内存)");
        EXPECT_EQ(m_list.ColumnTitle(2), " 字段定义");
        EXPECT_EQ(m_list.ColumnTitle(3), " 值");
        EXPECT_EQ(m_list.ColumnTitle(4), " 备注");
        EXPECT_EQ(m_list.ColumnWidth(0), 90);
        EXPECT_EQ(m_list.ColumnWidth(1), 90);
        EXPECT_EQ(m_list.ColumnWidth(2), kDefinitionWidths[static_cast<std::size_t>(nVar - 1)])
            << nVar;
        EXPECT_EQ(m_list.ColumnWidth(3), 90);
        EXPECT_EQ(m_list.ColumnWidth(4), 400);
    }
    // Every kind from 1 to 9 is known to the column setup, so none of them may log an error.
    EXPECT_TRUE(m_logLines.empty());
}

TEST_F(HeaderViews, SwitchingKindReplacesColumnsAndRows) {
    Load(CPeBuilder());
    ASSERT_EQ(m_list.ShowView(1, 0), 19);
    EXPECT_EQ(m_list.ColumnWidth(2), 130);
    EXPECT_EQ(m_list.RowCount(), 19);

    // Going from 19 rows to 3 shows leftovers: if the old rows or columns stayed, the counts would
    // come out higher than 3 and 5.
    ASSERT_EQ(m_list.ShowView(2, 0), 3);
    EXPECT_EQ(m_list.ColumnCount(), 5);
    EXPECT_EQ(m_list.ColumnWidth(2), 230);
    EXPECT_EQ(m_list.RowCount(), 3);
    EXPECT_EQ(ColumnTexts(kDefinition),
              (std::vector<std::string>{"DWORD  Signature", "IMAGE_FILE_HEADER  FileHeader",
                                        "IMAGE_OPTIONAL_HEADER  OptionalHeader"}));
}

// A valid kind without an image differs from an invalid kind: the five columns are set up, there
// are no rows, and nothing is logged.
TEST_F(HeaderViews, NothingLoadedGivesColumnsWithoutRows) {
    for (int nVar = 1; nVar <= 6; ++nVar) {
        EXPECT_EQ(m_list.ShowView(nVar, 0), 0) << nVar;
        EXPECT_EQ(m_list.ColumnCount(), 5) << nVar;
        EXPECT_EQ(m_list.RowCount(), 0) << nVar;
    }
    EXPECT_TRUE(m_logLines.empty());
}

TEST_F(HeaderViews, AddFieldRowKeepsColumnOrder) {
    m_list.InitFieldColumns(1);
    m_list.AddFieldRow({"a", "b", "c", "d", "e"});
    EXPECT_EQ(m_list.RowCount(), 1);
    // Row 0 must read a, b, c, d, e from left to right; column 3, for example, expects 'a' + 3,
    // which is "d".
    for (int nColumn = 0; nColumn < 5; ++nColumn)
        EXPECT_EQ(Cell(0, nColumn), std::string(1, static_cast<char>('a' + nColumn)));
}

// --- DOS and NT headers --------------------------------------------------------

TEST_F(HeaderViews, DosHeaderRows) {
    CPeBuilder builder;
    // Offset 28 is 0x1C, where e_res begins. The last byte, 0xF8, has its top bit set, so a byte
    // widened with its sign would not print as two digits.
    builder.PokeBytes(28, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8});
    Load(builder);
    ASSERT_EQ(m_list.ShowView(1, 0), 19);
    // Rows 0 to 13 are WORDs, so row 13 lies at 13 * 2 = 0x1A. The four WORDs of e_res then take 8
    // bytes, from 0x1C to 0x24, and the ten of e_res2 take 20, from 0x28 to 0x3C, where e_lfanew
    // starts.
    ExpectAddresses({{0, "0x00000000"},
                     {1, "0x00000002"},
                     {13, "0x0000001A"},
                     {14, "0x0000001C"},
                     {15, "0x00000024"},
                     {16, "0x00000026"},
                     {17, "0x00000028"},
                     {18, "0x0000003C"}});
    EXPECT_EQ(Cell(0, kDefinition), "WORD  e_magic");
    EXPECT_EQ(Cell(0, kValue), "0x5A4D");
    EXPECT_EQ(Cell(0, kNote), "魔数 一直都是MZ(0x5A4D)");
    // The reserved arrays byte by byte in memory order, a blank after each.
    EXPECT_EQ(Cell(14, kDefinition), "WORD  e_res[4]");
    EXPECT_EQ(Cell(14, kValue), "01 02 03 04 05 06 07 F8 ");
    EXPECT_EQ(Cell(17, kDefinition), "WORD  e_res2[10]");
    std::string strTwentyZeros;
    // Ten WORDs are twenty bytes, each shown as two digits and a blank, so the cell ends with a
    // blank too.
    for (int i = 0; i < 20; ++i)
        strTwentyZeros += "00 ";
    EXPECT_EQ(Cell(17, kValue), strTwentyZeros);
    EXPECT_EQ(Cell(15, kNote), "OEM识别符，用于e_oeminfo成员");
    EXPECT_EQ(Cell(18, kDefinition), "LONG  e_lfanew");
    EXPECT_EQ(Cell(18, kValue), "0x00000080");
    EXPECT_EQ(Cell(18, kNote), "新exe头在文件中的地址。 Pe文件头真正开始处");
}

TEST_F(HeaderViews, NtHeadersRowsFollowLfanew) {
    // The second offset proves that the rows are placed by e_lfanew and not by a fixed position.
    for (std::int32_t nLfanew : {0x80, 0x100}) {
        Load(CPeBuilder().SetLfanew(nLfanew));
        ASSERT_EQ(m_list.ShowView(2, 0), 3);
        const std::uint32_t dwNt = static_cast<std::uint32_t>(nLfanew);
        // The signature takes 4 bytes and the file header 20, which puts the optional header 24
        // bytes after the start.
        ExpectAddresses({{0, FormatAddress(dwNt)},
                         {1, FormatAddress(dwNt + 4)},
                         {2, FormatAddress(dwNt + 24)}});
        // The two nested headers have no single value of their own and show a dash; their fields
        // belong to views 3 and 4.
        EXPECT_EQ(ColumnTexts(kValue), (std::vector<std::string>{"0x00004550", "-", "-"}));
        EXPECT_EQ(Cell(0, kNote), "魔数 PE文件开始标志，一直都是0x00004550");
    }
    // Repeats the last pass, e_lfanew = 0x100, with literal texts, because the expectations in the
    // loop are themselves made by FormatAddress: 0x100 + 24 is 0x118.
    ExpectAddresses({{0, "0x00000100"}, {1, "0x00000104"}, {2, "0x00000118"}});
}

// --- file header ---------------------------------------------------------------

TEST_F(HeaderViews, FileHeaderAddressesAndValues) {
    CPeBuilder builder;
    builder.AddSection(MakeSection(".text", 0x1000));
    Load(builder);
    ASSERT_EQ(m_list.ShowView(3, 0), 7);
    // The file header follows the 4-byte signature at 0x80. Two WORDs, three DWORDs and two WORDs
    // then give steps of 2, 2, 4, 4, 4 and 2.
    ExpectAddresses({{0, "0x00000084"},
                     {1, "0x00000086"},
                     {2, "0x00000088"},
                     {3, "0x0000008C"},
                     {4, "0x00000090"},
                     {5, "0x00000094"},
                     {6, "0x00000096"}});
    // The second value is the section count, 1 for the section added above. The sixth, 0x00E0, is
    // the optional header's size: 96 bytes of fields and 16 directories of 8 bytes make 224.
    EXPECT_EQ(ColumnTexts(kValue),
              (std::vector<std::string>{"0x014C", "0x0001", "0x00000000", "0x00000000",
                                        "0x00000000", "0x00E0", "0x0102"}));
    EXPECT_EQ(Cell(4, kNote), "符号数 ，用于调试信息，一般为0");
}

// --- notes that decode a field's value ------------------------------------------

struct NoteCase {
    // One row of the table: pfnSet puts dwValue into the field under test, and the note is then
    // read at row nRow of view nKind. pszField also becomes part of the test's name.
    const char* pszField;
    void (*pfnSet)(CPeBuilder& builder, std::uint16_t wValue32Low, std::uint32_t dwValue);
    int nKind;
    int nRow;
    std::uint32_t dwValue;
    const char* pszNote;
};

// Setters for the table: each takes the value it needs of the two.
void SetMachine(CPeBuilder& b, std::uint16_t w, std::uint32_t) {
    // Every setter has the same signature so that one function pointer fits all of them. The test
    // passes the low 16 bits and the full value, and each setter ignores the one it has no use
    // for.
    b.SetMachine(w);
}
void SetStamp(CPeBuilder& b, std::uint16_t, std::uint32_t dw) {
    b.SetTimeDateStamp(dw);
}
void SetFileFlags(CPeBuilder& b, std::uint16_t w, std::uint32_t) {
    b.SetCharacteristics(w);
}
void SetMagic(CPeBuilder& b, std::uint16_t w, std::uint32_t) {
    b.SetMagic(w);
}
void SetSubsystem(CPeBuilder& b, std::uint16_t w, std::uint32_t) {
    b.SetSubsystem(w);
}
void AddSectionWithFlags(CPeBuilder& b, std::uint16_t, std::uint32_t dw) {
    // The flags can only be shown for a section that exists, so this setter adds one; it becomes
    // section 0, the index the test asks for.
    b.AddSection(MakeSection("s", 0x1000, dw));
}

constexpr int kFileHeader = 3;
constexpr int kOptionalHeader = 4;
constexpr int kSectionHeader = 6;

// Flag texts are joined in ascending order of their bits: 0x2102 is 0x0002 + 0x0100 + 0x2000 and
// yields three texts. A bit without a text leaves no gap or separator, and with no texts at all
// the brackets stay empty. Time stamps of zero or with the top bit set give -1. The valid stamp is
// 2008-03-04 23:04:09 in UTC, which is 07:04:09 on the next day in the pinned zone.
const NoteCase kNoteCases[] = {
    {"Machine", SetMachine, kFileHeader, 0, 0x014C, "处理器型号  (Intel 386系列处理器)"},
    {"Machine", SetMachine, kFileHeader, 0, 0x01C0, "处理器型号  (未知的处理器)"},
    {"Machine", SetMachine, kFileHeader, 0, 0x8664, "处理器型号  (AMD 64位处理器)"},
    {"Machine", SetMachine, kFileHeader, 0, 0x0168, "处理器型号  (MIPS R10000 低字节序处理器)"},
    {"Machine", SetMachine, kFileHeader, 0, 0x0000, "处理器型号  (未知的处理器)"},
    {"TimeDateStamp", SetStamp, kFileHeader, 2, 0x47CDD569,
     "Pe文件创建日期  (2008/03/05 [07:04:09])"},
    {"TimeDateStamp", SetStamp, kFileHeader, 2, 0, "Pe文件创建日期  (-1)"},
    {"TimeDateStamp", SetStamp, kFileHeader, 2, 0x80000000, "Pe文件创建日期  (-1)"},
    {"TimeDateStamp", SetStamp, kFileHeader, 2, 0xFFFFFFFF, "Pe文件创建日期  (-1)"},
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x010F,
     "文件特性  (无重定位信息, 可执行文件, 无行数信息, 无本地符号信息, 32位处理器)"},
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x2102,
     "文件特性  (可执行文件, 32位处理器, 动态链接库文件)"},
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x0000, "文件特性  ()"},
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x0040, "文件特性  ()"},
    // Two bits share one text.
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x8080,
     "文件特性  (处理器字节序颠倒, 处理器字节序颠倒)"},
    {"Characteristics", SetFileFlags, kFileHeader, 6, 0x5030,
     "文件特性  (强行工作集修剪文件, 可以操作大于2GB的地址, 系统文件, 只能在单处理器上运行)"},
    {"Magic", SetMagic, kOptionalHeader, 0, 0x010B, "魔数  (NT 32位执行文件)"},
    {"Magic", SetMagic, kOptionalHeader, 0, 0x0107, "魔数  (ROM镜像)"},
    {"Magic", SetMagic, kOptionalHeader, 0, 0x020B, "魔数  (NT 64位执行文件)"},
    {"Magic", SetMagic, kOptionalHeader, 0, 0x0000, "魔数  (UnKnown)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 2, "子系统  (Windows GUI Subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 3, "子系统  (Windows CUI Subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 9, "子系统  (Windows CE subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 0, "子系统  (UnKnown Subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 4, "子系统  (UnKnown Subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 6, "子系统  (UnKnown Subsystem)"},
    {"Subsystem", SetSubsystem, kOptionalHeader, 22, 10, "子系统  (UnKnown Subsystem)"},
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0x60000020,
     "特征  (代码, 可执行, 可读)"},
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0xC0000040,
     "特征  (已初始化数据, 可读, 可写)"},
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0x42000040,
     "特征  (已初始化数据, 可丢弃, 可读)"},
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0x00000000, "特征  ()"},
    // Alignment and other bits without a text add nothing.
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0x00F00000, "特征  ()"},
    {"SectionCharacteristics", AddSectionWithFlags, kSectionHeader, 9, 0x1C000080,
     "特征  (未初始化数据, 不可缓存, 不可分页, 可共享)"},
};

// HeaderViews is already a testing::Test, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base.
class HeaderNote : public HeaderViews, public testing::WithParamInterface<NoteCase> {};

// The time stamp's note is local time: the zone is pinned for the table.
TEST_P(HeaderNote, DecodesTheFieldsValue) {
    const NoteCase& c = GetParam();
    // The text is copied before the zone is changed, since the pointer from getenv may no longer
    // be valid after the environment is modified. An empty optional means that TZ was not set at
    // all, which differs from being set to an empty text.
    const char* pszOldZone = std::getenv("TZ");
    std::optional<std::string> strOldZone;
    if (pszOldZone != nullptr)
        strOldZone = pszOldZone;
    // In a POSIX zone text the sign counts westwards, so CST-8 lies eight hours east of UTC. If
    // the zone cannot be pinned, only the time stamp cases are skipped, as no other note depends
    // on it.
    if (!UseTestTimeZone("CST-8") && std::string(c.pszField) == "TimeDateStamp")
        GTEST_SKIP() << "local time is the system's zone here";
    CPeBuilder builder;
    c.pfnSet(builder, static_cast<std::uint16_t>(c.dwValue), c.dwValue);
    Load(builder);
    // Makes sure the row exists before its note is read.
    ASSERT_GT(m_list.ShowView(c.nKind, 0), c.nRow);
    EXPECT_EQ(Cell(c.nRow, kNote), c.pszNote);
    RestoreTestTimeZone(strOldZone);
}

INSTANTIATE_TEST_SUITE_P(Fields, HeaderNote, testing::ValuesIn(kNoteCases),
                         [](const testing::TestParamInfo<NoteCase>& paramInfo) {
                             // Test names have to be unique within the suite. The field alone
                             // repeats, so the value is added; two rows with the same field and
                             // value would clash.
                             return std::string(paramInfo.param.pszField) +
                                    HexName(paramInfo.param.dwValue);
                         });

// --- optional header -----------------------------------------------------------

TEST_F(HeaderViews, OptionalHeaderAddressesAndFixedTexts) {
    CPeBuilder builder;
    // The value is stored with its low byte first, so 0x07 lands at offset 2, the major version,
    // and 0x0A at offset 3, the minor one. Rows 1 and 2 must show them in that order.
    builder.SetOptionalHeaderU16(2, 0x0A07); // linker 7.10
    Load(builder);
    ASSERT_EQ(m_list.ShowView(4, 0), 31);
    // The optional header starts at 0x80 + 24 = 0x98, and its directory array 96 bytes later at
    // 0xF8. The two linker versions are single bytes, hence the step of one from 0x9A to 0x9B.
    ExpectAddresses({{0, "0x00000098"}, {1, "0x0000009A"}, {2, "0x0000009B"}, {30, "0x000000F8"}});
    EXPECT_EQ(Cell(1, kValue), "0x07");
    EXPECT_EQ(Cell(2, kValue), "0x0A");
    EXPECT_EQ(Cell(9, kDefinition), "DWORD  ImageBase");
    EXPECT_EQ(Cell(9, kValue), "0x00400000");
    EXPECT_EQ(Cell(20, kNote), "所有头的大小\t\t所有头的总和，包括数据目录和节头");
    EXPECT_EQ(Cell(21, kNote), "校验和            对当前版本的NT，只校验映像是否是NT驱动程序。");
    EXPECT_EQ(Cell(30, kDefinition), "IMAGE_DATA_DIRECTORY  DataDirectory[16]");
    EXPECT_EQ(Cell(30, kValue), "-");
    EXPECT_EQ(Cell(30, kNote), "数据目录数组");
}

// Magic 0x020B: the 64-bit layout, 30 rows, 8-byte values with 16 digits.
TEST_F(HeaderViews, Pe32PlusOptionalHeaderRows) {
    CPeBuilder builder;
    builder.SetPe32Plus().SetImageBase64(0x00007FF612340000ull).SetEntryPoint(0x1234);
    builder.SetOptionalHeaderU32(104, 0x11); // LoaderFlags
    Load(builder);
    ASSERT_EQ(m_list.ShowView(4, 0), 30);
    struct Row {
        int nRow;
        const char* pszAddress;
        const char* pszDefinition;
        const char* pszValue;
        const char* pszNote;
    };
    const std::array<Row, 9> kRows = {{
        {0, "0x00000098", "WORD   Magic", "0x020B", "魔数  (NT 64位执行文件)"},
        {6, "0x000000A8", "DWORD  AddressOfEntryPoint", "0x00001234", "程序入口点"},
        {8, "0x000000B0", "ULONGLONG  ImageBase", "0x00007FF612340000",
         "映像基址。加载到内存时优先加载的地址。"},
        {9, "0x000000B8", "DWORD  SectionAlignment", "0x00001000", "内存中单元块大小"},
        {23, "0x000000E0", "ULONGLONG  SizeOfStackReserve", "0x0000000000200000", "保留的栈大小"},
        {26, "0x000000F8", "ULONGLONG  SizeOfHeapCommit", "0x0000000000001000", "交付使用的堆大小"},
        {27, "0x00000100", "DWORD  LoaderFlags", "0x00000011", "加载器标志 (已废弃)"},
        {28, "0x00000104", "DWORD  NumberOfRvaAndSizes", "0x00000010", "数据目录个数"},
        {29, "0x00000108", "IMAGE_DATA_DIRECTORY  DataDirectory[16]", "-", "数据目录数组"},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.pszDefinition);
        ExpectAddresses({{row.nRow, row.pszAddress}});
        EXPECT_EQ(Cell(row.nRow, kDefinition), row.pszDefinition);
        EXPECT_EQ(Cell(row.nRow, kValue), row.pszValue);
        EXPECT_EQ(Cell(row.nRow, kNote), row.pszNote);
    }
    EXPECT_EQ(Cell(7, kDefinition), "DWORD  BaseOfCode"); // no BaseOfData behind it
}

// The data directory view reads 112 bytes into a PE32+ optional header, the
// section view at SizeOfOptionalHeader (240) bytes into it.
TEST_F(HeaderViews, Pe32PlusDataDirectoryAndSectionRows) {
    CPeBuilder builder;
    builder.SetPe32Plus().SetDataDirectory(3, 0x2000, 0x18);
    builder.AddSection(MakeSection(".pdata", 0x2000));
    Load(builder);
    ASSERT_EQ(m_list.ShowView(5, 0), 32);
    ExpectAddresses({{0, "0x00000108"}, {6, "0x00000120"}, {31, "0x00000184"}});
    EXPECT_EQ(Cell(6, kValue), "0x00002000");
    EXPECT_EQ(Cell(7, kValue), "0x00000018");
    ASSERT_EQ(m_list.ShowView(6, 0), 10);
    ExpectAddresses({{0, "0x00000188"}});
    EXPECT_EQ(Cell(0, kValue), ".pdata");
}

// --- data directories ----------------------------------------------------------

TEST_F(HeaderViews, DataDirectoryRows) {
    CPeBuilder builder;
    // Each directory takes two rows, the address at 2 * i and the size at 2 * i + 1, so entry 1
    // appears in rows 2 and 3 and entry 5 in rows 10 and 11.
    builder.SetDataDirectory(1, 0x2000, 0x28).SetDataDirectory(5, 0x3000, 0x0C);
    Load(builder);
    ASSERT_EQ(m_list.ShowView(5, 0), 32);
    // Rows are 4 bytes apart from 0xF8 on: row 31 lies at 0xF8 + 31 * 4 = 0x174.
    ExpectAddresses({{0, "0x000000F8"}, {1, "0x000000FC"}, {2, "0x00000100"}, {31, "0x00000174"}});
    // No exports: entry 0 is zero and still shown.
    EXPECT_EQ(Cell(0, kValue), "0x00000000");
    EXPECT_EQ(Cell(1, kValue), "0x00000000");
    EXPECT_EQ(Cell(2, kValue), "0x00002000");
    EXPECT_EQ(Cell(3, kValue), "0x00000028");
    EXPECT_EQ(Cell(10, kValue), "0x00003000");
    EXPECT_EQ(Cell(11, kValue), "0x0000000C");
    for (int nRow = 0; nRow < 32; ++nRow)
        EXPECT_EQ(Cell(nRow, kDefinition), nRow % 2 == 0 ? "DWORD  VirtualAddress" : "DWORD  Size");
    EXPECT_EQ(Cell(0, kNote), "输出表(Export Table)地址");
    EXPECT_EQ(Cell(10, kNote), "重定位表(Relocation)地址");
    EXPECT_EQ(Cell(11, kNote), "重定位(Relocation)大小");
    EXPECT_EQ(Cell(24, kNote), "输入地址表(Import Address Table)地址");
    EXPECT_EQ(Cell(30, kNote), "保留");
    EXPECT_EQ(Cell(31, kNote), "保留");
}

TEST_F(HeaderViews, DataDirectoryIgnoresNumberOfRvaAndSizes) {
    CPeBuilder builder;
    // Offset 92 holds NumberOfRvaAndSizes. It claims two entries here, yet the view must still
    // show all sixteen, entry 5 with its value among them.
    builder.SetDataDirectory(5, 0x3000, 0x0C).SetOptionalHeaderU32(92, 2);
    Load(builder);
    EXPECT_EQ(m_list.ShowView(5, 0), 32);
    EXPECT_EQ(Cell(10, kValue), "0x00003000");
}

// --- section headers -----------------------------------------------------------

TEST_F(HeaderViews, SectionHeaderAddresses) {
    CPeBuilder builder;
    builder.AddSection(MakeSection(".text", 0x1000));
    builder.AddSection(MakeSection(".data", 0x2000));
    Load(builder);
    ASSERT_EQ(m_list.ShowView(6, 0), 10);
    // The section table follows the optional header at 0x98 + 0xE0 = 0x178. The name takes 8
    // bytes, the next six fields 4 each, and the two counts at 0x198 and 0x19A only 2 each.
    const std::array<const char*, 10> kAddresses = {
        "0x00000178", "0x00000180", "0x00000184", "0x00000188", "0x0000018C",
        "0x00000190", "0x00000194", "0x00000198", "0x0000019A", "0x0000019C"};
    for (std::size_t i = 0; i < kAddresses.size(); ++i)
        ExpectAddresses({{static_cast<int>(i), kAddresses[i]}});
    EXPECT_EQ(Cell(0, kValue), ".text");
    EXPECT_EQ(Cell(2, kValue), "0x00001000");
    EXPECT_EQ(Cell(7, kValue), "0x0000");
    EXPECT_EQ(Cell(4, kNote), "在文件中的地址。如果是0,节数据不包含在文件内，在加载时被确定。");

    // The second argument is the section's index, counted from 0. A section header is 40 bytes
    // long, so the second one starts at 0x178 + 0x28 = 0x1A0.
    ASSERT_EQ(m_list.ShowView(6, 1), 10);
    ExpectAddresses({{0, "0x000001A0"}});
    EXPECT_EQ(Cell(0, kValue), ".data");
}

TEST_F(HeaderViews, SectionNames) {
    // Names with a zero inside are built with an explicit length, because a std::string made from
    // the bare literal would end at that zero and never carry the bytes behind it.
    const std::vector<std::pair<std::string, std::string>> kCases = {
        {"ABCDEFGH", "ABCDEFGH"},         // no terminator: all eight, nothing after
        {std::string("\0xyz", 4), ""},    // first byte zero
        {std::string("ab\0cd", 5), "ab"}, // ends at the first zero
        {".rsrc", ".rsrc"},
    };
    CPeBuilder builder;
    // Each section gets a page of its own: the count before adding is 0, 1, 2 and 3, which gives
    // 0x1000 to 0x4000.
    for (const auto& [strName, strShown] : kCases)
        builder.AddSection(
            MakeSection(strName, 0x1000 * static_cast<std::uint32_t>(builder.SectionCount() + 1)));
    // The bytes after an eight-byte name are VirtualSize, which is not zero.
    Load(builder);
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        ASSERT_EQ(m_list.ShowView(6, static_cast<int>(i)), 10);
        EXPECT_EQ(Cell(0, kValue), kCases[i].second) << i;
    }
}

TEST_F(HeaderViews, SectionIndexOutsideTheTable) {
    CPeBuilder builder;
    builder.AddSection(MakeSection(".text", 0x1000));
    Load(builder);
    // With one section, index 1 is the first one past the table. INT_MAX would also overflow an
    // int if it were multiplied by the header size before being checked.
    for (int nIndex : {1, -1, INT_MAX}) {
        EXPECT_EQ(m_list.ShowView(6, nIndex), 0) << nIndex;
        EXPECT_EQ(m_list.ColumnCount(), 5);
        EXPECT_EQ(m_list.RowCount(), 0);
    }
}

// --- fields beyond the buffer ----------------------------------------------------

std::string HexDetail(std::uint32_t dwValue) {
    // Returns the number itself as the note's detail, so the test can see which value reached the
    // decoder.
    return FormatHex(dwValue, 2);
}

TEST(FieldTable, FieldsPastTheBufferShowTheUnreadableText) {
    // A structure in the buffer's last six bytes: the end of the image's last page.
    constexpr std::uint32_t kSection = 0x1000;
    // The section's single page runs from 0x1000 up to 0x2000, so a record at 0x1FFA has exactly
    // six bytes before the image ends.
    constexpr std::uint32_t kRecord = 0x1FFA;
    ByteVector data(0x1000, 0);
    // The buffer starts at the section's address, so the record's index in it is 0x1FFA - 0x1000 =
    // 0xFFA.
    PutBytes(data, kRecord - kSection, {0x4D, 0x5A, 0x90, 0x00, 0x11, 0x22});
    CPeBuilder builder;
    builder.AddSection(MakeSection(".tail", kSection));
    builder.Section(0).m_data = data;
    // The image ends together with the section at 0x2000; a larger size would put readable bytes
    // behind the record.
    builder.SetSizeOfImage(kSection + 0x1000);
    const ByteVector file = builder.Build();
    CPeImage image;
    ASSERT_EQ(image.LoadFileBytes(file.data(), file.size()), 0);
    ASSERT_EQ(image.GetSize(), kRecord + 6u);
    // Each pair is an offset in the record and a size in bytes, and a field is readable only if
    // offset + size is at most 6. The name at 2 with size 4 ends exactly there and can be read;
    // the one with size 8 would end at 10 and cannot.
    const std::array<FieldDef, 6> kFields = {{
        {{0, 2}, FieldValue::Hex, "WORD  a", "label", DecodeValue<HexDetail>},
        {{4, 4}, FieldValue::Hex, "DWORD  b", "label", DecodeValue<HexDetail>}, // 2 of 4 bytes
        {{4, 4}, FieldValue::Bytes, "BYTE  c[4]", "n"},
        {{2, 4}, FieldValue::Name, "BYTE  d[4]", "n"},
        {{2, 8}, FieldValue::Name, "BYTE  e[8]", "n"},
        {{0x10, 0}, FieldValue::Nested, "X  f", "n"},
    }};
    auto rows = BuildFieldRows(image, kRecord, FieldPlace::Header, kFields);
    ASSERT_EQ(rows.size(), kFields.size());
    EXPECT_EQ(rows[0].strValue, "0x5A4D");
    EXPECT_EQ(rows[0].strNote, "label  (0x5A4D)");
    EXPECT_EQ(rows[1].strValue, kUnreadableCell);
    // The label stays and a dash takes the detail's place, so an unreadable field is not mistaken
    // for one that holds zero.
    EXPECT_EQ(rows[1].strNote, "label  (-)");
    EXPECT_EQ(rows[1].strFileAddr, "0x00001FFE");
    EXPECT_EQ(rows[1].strMemAddr, "0x00001FFE");
    EXPECT_EQ(rows[2].strValue, kUnreadableCell);
    // The name's bytes are 90 00 11 22: the text stops at the zero, and the byte before it is
    // passed on unchanged.
    EXPECT_EQ(rows[3].strValue, "\x90");
    EXPECT_EQ(rows[4].strValue, kUnreadableCell);
    // A nested field is never read, so it shows its usual dash even though its address, 0x1FFA +
    // 0x10 = 0x200A, lies behind the image.
    EXPECT_EQ(rows[5].strValue, "-");
    EXPECT_EQ(rows[5].strFileAddr, "0x0000200A");

    // In a section the file address comes from the section table.
    auto placed = BuildFieldRows(image, kRecord, FieldPlace::Section, kFields);
    const std::uint32_t dwRaw = builder.Layout().m_rawDataOffsets.at(0);
    char szExpected[16];
    // The field lies 0x1FFE - 0x1000 = 0xFFE bytes into the section, and the file address is that
    // distance from the start of the raw data. The offset comes from the builder's layout, so the
    // expected text has to be computed; the memory address does not change.
    std::snprintf(szExpected, sizeof szExpected, "0x%08X", dwRaw + (kRecord + 4 - kSection));
    EXPECT_EQ(placed[1].strFileAddr, szExpected);
    EXPECT_EQ(placed[1].strMemAddr, "0x00001FFE");
}

// A copy of a module that ends inside its own headers: the views keep their row
// counts and show the unreadable text where the bytes are missing.
TEST_F(HeaderViews, ShortProcessCopyKeepsRowCounts) {
    m_file = CPeBuilder().Build();
    // Ends after NumberOfSymbols: the file header's last two fields and the
    // whole optional header are cut off.
    constexpr std::uint32_t kCopySize = 0x80 + 4 + 16;
    // The built file in this process's own memory serves as the module, so m_file has to stay in
    // place during the copy. The copy ends at 0x80 + 4 + 16 = 0x94, just where the sixth field of
    // the file header begins.
    ASSERT_EQ(m_list.GetImage().LoadProcessMemory(
                  OwnProcessId(), reinterpret_cast<std::uintptr_t>(m_file.data()), kCopySize),
              0);
    ASSERT_EQ(m_list.ShowView(3, 0), 7);
    EXPECT_EQ(Cell(4, kValue), "0x00000000");
    EXPECT_EQ(Cell(5, kValue), kUnreadableCell);
    EXPECT_EQ(Cell(6, kValue), kUnreadableCell);
    EXPECT_EQ(Cell(6, kNote), "文件特性  (-)");
    // The address comes from the layout alone, so it is shown even for a field whose bytes were
    // not copied.
    ExpectAddresses({{6, "0x00000096"}});
    // The optional header starts past the copy: there is none to show.
    EXPECT_EQ(m_list.ShowView(4, 0), 0);
    EXPECT_EQ(m_list.ShowView(5, 0), 0);
}

TEST_F(HeaderViews, OptionalHeaderCutByTheCopyEnd) {
    m_file = CPeBuilder().Build();
    constexpr std::uint32_t kOptional = 0x98;
    // The copy ends at 0x98 + 60 = 0xD4. SizeOfImage occupies offsets 56 to 59 and is the last
    // field that is there in full.
    constexpr std::uint32_t kCopySize = kOptional + 60; // ends after SizeOfImage
    ASSERT_EQ(m_list.GetImage().LoadProcessMemory(
                  OwnProcessId(), reinterpret_cast<std::uintptr_t>(m_file.data()), kCopySize),
              0);
    ASSERT_EQ(m_list.ShowView(4, 0), 31);
    EXPECT_EQ(Cell(19, kDefinition), "DWORD  SizeOfImage");
    EXPECT_NE(Cell(19, kValue), kUnreadableCell);
    // Rows 20 to 29 are the plain fields from SizeOfHeaders on. Row 30 is the nested directory
    // array, which shows its dash whether its bytes are there or not.
    for (int nRow = 20; nRow < 30; ++nRow)
        EXPECT_EQ(Cell(nRow, kValue), kUnreadableCell) << nRow;
    EXPECT_EQ(Cell(22, kNote), "子系统  (-)");
    EXPECT_EQ(Cell(30, kValue), "-");
    ExpectAddresses({{30, "0x000000F8"}});
    // Every entry of the array lies past the copy, yet all 32 rows are shown.
    ASSERT_EQ(m_list.ShowView(5, 0), 32);
    for (int nRow = 0; nRow < 32; ++nRow)
        EXPECT_EQ(Cell(nRow, kValue), kUnreadableCell) << nRow;
    // The directories start at 0xF8, behind the end at 0xD4, but the optional header itself begins
    // inside the copy. That is why the rows appear here, while a copy that ends before 0x98 gives
    // none.
    ExpectAddresses({{31, "0x00000174"}});
}
} // namespace
