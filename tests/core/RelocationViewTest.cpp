/*
 * Checks the tables shown for base relocation blocks: the three-row view of a block's header and
 * the list of its entries. Most tests describe an image with m_builder, load it into the document,
 * show a table and compare the cell texts. The builder stays in use after loading, because the
 * expected file addresses are computed from it. An entry is a 16-bit word with the type in its
 * upper 4 bits and the offset into the page in its lower 12. The parametrised tests vary the
 * claimed block size and the page's place among the sections, and the last one walks the recorded
 * directories of real binaries.
 */
#include "DirectoryViewTesting.h"

#include "dump/DumpRows.h"
#include "dump/OutBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
constexpr NodeKind kRelocationKind = NodeKind::RelocationBlock;
constexpr int kNoSelector = 0;

// The cells an ABSOLUTE entry shows for offset, RVA, file address and value: it only pads the
// block and patches nothing.
const std::vector<std::string> kFiller = {"-", "-", "-", "-"};

// Loads images with a relocation directory and turns RVAs into the file address texts expected for
// them. TextFile and RelocFile pass fixed section numbers, so they fit only images whose first
// section is .text and whose second holds the relocations, as BuildRelocations makes them.
class RelocationViews : public CDirectoryViewTest {
protected:
    // .text at 0x1000 (section 0) holding the given words, the relocation
    // directory at 0x5000 (section 1).
    void BuildRelocations(std::initializer_list<std::uint32_t> text,
                          const std::vector<CRelocationBlock>& blocks) {
        // The order of the two calls gives .text number 0 and the relocations number 1, on which
        // TextFile and RelocFile rely.
        m_builder.AddSection(
            {.m_strName = ".text", .m_dwVirtualAddress = 0x1000, .m_data = U32Bytes(text)});
        m_layout = m_builder.AddRelocationSection(0x5000, blocks);
    }
    void LoadRelocations(std::initializer_list<std::uint32_t> text,
                         const std::vector<CRelocationBlock>& blocks) {
        BuildRelocations(text, blocks);
        Load(m_builder);
    }
    // Gives the number of rows, or a negative code: -1 when there is no relocation directory, -2
    // when the directory has no block with that index.
    int ShowEntries(int nIndex) {
        return m_list.ShowDetailList(kRelocationKind, nIndex, kNoSelector);
    }
    std::string TextFile(std::uint32_t dwRva) { return Hex8(BuiltFileOffset(m_builder, 0, dwRva)); }
    std::string RelocFile(std::uint32_t dwRva) {
        return Hex8(BuiltFileOffset(m_builder, 1, dwRva));
    }

    CPeBuilder m_builder;
    // Set by BuildRelocations only; a test that adds its sections directly leaves it empty.
    CRelocationLayout m_layout;
};

TEST_F(RelocationViews, BlockViewShowsHeaderSectionAndEntryCount) {
    // The first block takes 8 bytes of header and four 2-byte entries, 0x10 in all, so the second
    // starts at 0x5010.
    LoadRelocations({0, 0x00401234, 0x00402000, 0xDEADBEEF},
                    {{0x1000, {0x3004, 0x3008, 0x300C, 0x0000}}, {0x7000, {0x3000, 0x3004}}});
    ASSERT_EQ(m_layout.m_blockRvas, (std::vector<std::uint32_t>{0x5000, 0x5010}));

    // Three rows, one each for the two header fields and the entry array. The count is (0x10 - 8)
    // / 2 = 4 and includes the filler entry.
    EXPECT_EQ(m_list.ShowView(kRelocationKind, 0), 3);
    EXPECT_EQ(Table(), (TextTable{
                           {RelocFile(0x5000), "0x00005000", "DWORD  VirtualAddress", "0x00001000",
                            "重定位数据开始地址  (In Section: \".text\")"},
                           {RelocFile(0x5004), "0x00005004", "DWORD  SizeOfBlock", "0x00000010",
                            "重定位块的长度"},
                           {RelocFile(0x5008), "0x00005008", "WORD   TypeOffset", "-",
                            "重定位项数组  (ItemCount: 0x4 / 4)"},
                       }));

    // A page that no section holds.
    EXPECT_EQ(m_list.ShowView(kRelocationKind, 1), 3);
    EXPECT_EQ(m_list.CellText(0, 1), "0x00005010");
    EXPECT_EQ(m_list.CellText(0, 4), "重定位数据开始地址  (In Section: \"UnKnown\")");
    EXPECT_EQ(m_list.CellText(2, 4), "重定位项数组  (ItemCount: 0x2 / 2)");
}

TEST_F(RelocationViews, EntryListShowsTypeTargetAndTheValueThere) {
    LoadRelocations({0, 0x00401234, 0x00402000, 0xDEADBEEF},
                    {{0x1000, {0x3004, 0x3008, 0x300C, 0x0000}}});
    // The entry 0x3004 has type 3 and offset 4, so its target is 0x1000 + 4 = 0x1004, where the
    // second word of .text lies. The filler at the end still takes a numbered row.
    EXPECT_EQ(ShowEntries(0), 4);
    EXPECT_EQ(Table(),
              (TextTable{
                  {"1", "HIGHLOW(3)", "0x000004", "0x00001004", TextFile(0x1004), "0x00401234"},
                  {"2", "HIGHLOW(3)", "0x000008", "0x00001008", TextFile(0x1008), "0x00402000"},
                  {"3", "HIGHLOW(3)", "0x00000C", "0x0000100C", TextFile(0x100C), "0xDEADBEEF"},
                  {"4", "ABSOLUTE(0)", "-", "-", "-", "-"},
              }));
}

TEST_F(RelocationViews, EveryTypeIsNamedAndEveryNonFillerEntryReadsFourBytes) {
    // One entry for each value the 4-bit type can take, all with offset 4: type 10, for example,
    // gives the word 0xA004.
    std::vector<std::uint16_t> entries;
    for (std::uint16_t wType = 0; wType < 16; ++wType)
        entries.push_back(RelocationEntry(wType, 4));
    // The three words differ, so a value read from a neighbouring word would show.
    LoadRelocations({0x11111111, 0x87654321, 0x22222222}, {{0x1000, entries}});
    ASSERT_EQ(ShowEntries(0), 16);
    const std::vector<std::string> names = {
        "ABSOLUTE(0)",      "HIGH(1)",           "LOW(2)",           "HIGHLOW(3)",
        "HIGHADJ(4)",       "MIPS_JMPADDR(5)",   "UnKnow Type!(6)",  "UnKnow Type!(7)",
        "UnKnow Type!(8)",  "MIPS_JMPADDR16(9)", "DIR64(10)",        "UnKnow Type!(11)",
        "UnKnow Type!(12)", "UnKnow Type!(13)",  "UnKnow Type!(14)", "UnKnow Type!(15)"};
    EXPECT_EQ(Column(1), names);
    // This entry has offset 4 like the others, yet shows only dashes: the type alone makes it
    // filler.
    EXPECT_EQ(Row(0), (TextRow{"1", "ABSOLUTE(0)", "-", "-", "-", "-"}));
    for (int nRow = 1; nRow < 16; ++nRow) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(m_list.CellText(nRow, 0), std::to_string(nRow + 1));
        EXPECT_EQ(m_list.CellText(nRow, 2), "0x000004");
        EXPECT_EQ(m_list.CellText(nRow, 3), "0x00001004");
        // Also HIGH, LOW and DIR64: the column always shows the u32 there.
        EXPECT_EQ(m_list.CellText(nRow, 5), "0x87654321");
    }
}

// The view and the list treat SizeOfBlock differently. The view prints (SizeOfBlock - 8) / 2 in
// signed arithmetic, rounded towards zero: 0 gives -8 / 2 = -4, 1 gives -7 / 2 = -3, 0x0F gives 7
// / 2 = 3, and 0xFFFFFFF0 counts as -16 and gives -12. The list turns a count below zero into no
// rows and stops at the end of the buffer.
struct SizeOfBlockCase {
    const char* pszCase;
    std::uint32_t dwSizeOfBlock;
    const char* pszCountNote;
    // For the block that claims to reach beyond the buffer this is (0x1000 - 8) / 2 = 2044, not
    // the 1073741812 that the view prints.
    int nRows;
};

class RelocationSizeOfBlock : public RelocationViews,
                              public testing::WithParamInterface<SizeOfBlockCase> {};

TEST_P(RelocationSizeOfBlock, ViewShowsTheClaimedCountAndTheListWhatTheBufferHolds) {
    const SizeOfBlockCase& testCase = GetParam();
    // The third value of the block is the size written to its header, whatever its three entries
    // really take up.
    LoadRelocations({0, 0x00401234, 0x00402000, 0xDEADBEEF},
                    {{0x1000, {0x3004, 0x3008, 0x300C}, testCase.dwSizeOfBlock}});
    ASSERT_EQ(m_list.ShowView(kRelocationKind, 0), 3);
    EXPECT_EQ(m_list.CellText(1, 3), Hex8(testCase.dwSizeOfBlock));
    EXPECT_EQ(m_list.CellText(2, 4),
              std::string("重定位项数组  (ItemCount: ") + testCase.pszCountNote + ")");
    EXPECT_EQ(ShowEntries(0), testCase.nRows);
    // Must hold before Row(0) is read below.
    ASSERT_EQ(m_list.RowCount(), testCase.nRows);
    // With no rows there is no first row to compare. Otherwise the first entry is the same however
    // large the block claims to be.
    if (testCase.nRows > 0) {
        EXPECT_EQ(Row(0), (TextRow{"1", "HIGHLOW(3)", "0x000004", "0x00001004", TextFile(0x1004),
                                   "0x00401234"}));
    }
}

// The directory lies at 0x5000 in a 0x6000-byte buffer: behind the header
// there is room for (0x1000 - 8) / 2 entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelocationSizeOfBlock,
    testing::Values(SizeOfBlockCase{"Zero", 0, "0xFFFFFFFC / -4", 0},
                    SizeOfBlockCase{"One", 1, "0xFFFFFFFD / -3", 0},
                    SizeOfBlockCase{"HeaderOnly", 8, "0x0 / 0", 0},
                    SizeOfBlockCase{"Nine", 9, "0x0 / 0", 0},
                    SizeOfBlockCase{"OddLosesItsLastByte", 0x0F, "0x3 / 3", 3},
                    SizeOfBlockCase{"Eleven", 0x0B, "0x1 / 1", 1},
                    SizeOfBlockCase{"BeyondTheBuffer", 0x7FFFFFF0, "0x3FFFFFF4 / 1073741812",
                                    (0x1000 - 8) / 2},
                    SizeOfBlockCase{"NegativeAsSigned", 0xFFFFFFF0, "0xFFFFFFF4 / -12", 0}),
    [](const testing::TestParamInfo<SizeOfBlockCase>& paramInfo) {
        return paramInfo.param.pszCase;
    });

TEST_F(RelocationViews, PatchedAddressWhoseFourBytesLeaveTheBufferShowsUnreadable) {
    // The directory at 0x2000 (section 0) patches from 0x3010 on, in section 1
    // at 0x3000, whose last byte is the buffer's last: the buffer covers whole
    // pages, so the section fills one.
    m_builder.AddRelocationSection(0x2000,
                                   {{0x3010, {0x3FEC, 0x3FED, 0x3FEE, 0x3FEF, 0x3FF0, 0x3000}}});
    // 0xFFC zero bytes and the four below fill the page exactly, which puts 0x11 at RVA 0x3FFC and
    // 0x44 at 0x3FFF.
    ByteVector tail(0x1000 - 4, 0);
    for (std::uint8_t byte :
         {std::uint8_t{0x11}, std::uint8_t{0x22}, std::uint8_t{0x33}, std::uint8_t{0x44}})
        tail.push_back(byte);
    m_builder.AddSection({.m_strName = ".tail", .m_dwVirtualAddress = 0x3000, .m_data = tail});
    // Ends the image right behind .tail, so that no readable byte follows 0x3FFF.
    m_builder.SetSizeOfImage(0x4000);
    Load(m_builder);
    // The block starts at 0x3010, so offset 0xFEC means RVA 0x3FFC, the last place where four
    // bytes fit. Read as little-endian they give 0x44332211. Offset 0xFED already needs the byte
    // at 0x4000.
    ASSERT_EQ(ShowEntries(0), 6);
    // Here the relocations are section 0 and .tail is section 1, the reverse of what TextFile
    // assumes, hence a helper of its own.
    auto TailFile = [&](std::uint32_t dwRva) { return Hex8(BuiltFileOffset(m_builder, 1, dwRva)); };
    EXPECT_EQ(Table(),
              (TextTable{
                  {"1", "HIGHLOW(3)", "0x000FEC", "0x00003FFC", TailFile(0x3FFC), "0x44332211"},
                  {"2", "HIGHLOW(3)", "0x000FED", "0x00003FFD", TailFile(0x3FFD), "-"},
                  {"3", "HIGHLOW(3)", "0x000FEE", "0x00003FFE", TailFile(0x3FFE), "-"},
                  {"4", "HIGHLOW(3)", "0x000FEF", "0x00003FFF", TailFile(0x3FFF), "-"},
                  // Past the section's virtual size: no section translates it.
                  {"5", "HIGHLOW(3)", "0x000FF0", "0x00004000", "0x00004000", "-"},
                  {"6", "HIGHLOW(3)", "0x000000", "0x00003010", TailFile(0x3010), "0x00000000"},
              }));
}

TEST_F(RelocationViews, PageNearFourGigabytesDoesNotWrapToTheImageStart) {
    // 0xFFFFFF00 + 0xFFF does not fit in 32 bits. Cut off, it would be 0xEFF, which lies inside
    // the image, and the list would show an unrelated value.
    LoadRelocations({0}, {{0xFFFFFF00, {0x3FFF}}});
    ASSERT_EQ(ShowEntries(0), 1);
    // VirtualAddress + offset is 0x1_00000EFF: shown as it is, and not read.
    EXPECT_EQ(Row(0), (TextRow{"1", "HIGHLOW(3)", "0x000FFF", "0x100000EFF", "0x100000EFF", "-"}));
}

TEST_F(RelocationViews, MissingBlockOrDirectoryGivesNoRowsAndItsCode) {
    LoadRelocations({0}, {{0x1000, {0x3004}}});
    // The image has one block, so 1 is the first index past the end, and -1 must not reach in
    // front of the first.
    for (int nIndex : {1, -1}) {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(m_list.ShowView(kRelocationKind, nIndex), 0);
        EXPECT_EQ(m_list.RowCount(), 0);
        EXPECT_EQ(ShowEntries(nIndex), -2);
        EXPECT_EQ(m_list.RowCount(), 0);
        // The columns are set up even when the call fails, so the list keeps its six headings and
        // just has no rows.
        EXPECT_EQ(m_list.ColumnCount(), 6);
    }
}

TEST_F(RelocationViews, ImageWithoutRelocationDirectoryGivesMinusOne) {
    LoadFixture("norelocs.exe");
    EXPECT_EQ(m_list.ShowView(kRelocationKind, 0), 0);
    // No directory at all gives -1, as opposed to the -2 for a missing block in an existing
    // directory.
    EXPECT_EQ(ShowEntries(0), -1);
    EXPECT_EQ(m_list.RowCount(), 0);
    EXPECT_EQ(m_list.ColumnCount(), 6);
}

// An empty document is reported just like an image without the directory.
TEST_F(RelocationViews, NothingLoadedGivesMinusOne) {
    EXPECT_EQ(m_list.ShowView(kRelocationKind, 0), 0);
    EXPECT_EQ(ShowEntries(0), -1);
}

// --- pages of every shape, in the list and in the dump's text and JSON -------------

// The entries' RVAs and file addresses are made from the page's digits where
// the page lies whole in one stretch of the section table; elsewhere entry
// by entry. Both must give what the image's own translation gives, in the
// list and in the dump's text and JSON, which take the rows straight from
// the view.
struct RelocationPageCase {
    const char* pszCase;
    std::uint32_t dwSectionAlignment;
    std::uint32_t dwFileAlignment;
    std::uint32_t dwTextSize; // .text at 0x1000, 0x1000 bytes of .data at dwData
    std::uint32_t dwData;
    std::uint32_t dwPage;
    // All of type 3: the test expects HIGHLOW in each row and would fail on any other type.
    std::vector<std::uint16_t> entries;
    // Below a page's alignment the image is laid out as the file is: .text
    // and the relocations lie at their RVAs in the file, .data this far
    // behind its RVA, which the section table still translates.
    bool bAsTheFile = false;
    // Has an effect only together with bAsTheFile. With .data at RVA 0x2800 and 0x200 here, its
    // raw data starts at 0x2A00 in the file.
    std::uint32_t dwDataBehind = 0;
};

class RelocationPages : public RelocationViews,
                        public testing::WithParamInterface<RelocationPageCase> {};

// Lays out .text, .data and .reloc as the case asks, then takes the expected cells from the
// image's own translation rather than from the builder. The same expected rows, joined as text and
// as JSON, must then end the two dumps.
TEST_P(RelocationPages, EveryEntryShowsTheImagesTranslationBothWays) {
    const RelocationPageCase& testCase = GetParam();
    ByteVector text(testCase.dwTextSize);
    // Neighbouring bytes differ, and no value comes back within 256 bytes, so a read that is a
    // little off gives another number.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<std::uint8_t>(i * 7 + 1);
    m_builder.SetSectionAlignment(testCase.dwSectionAlignment);
    m_builder.SetFileAlignment(testCase.dwFileAlignment);
    // With bAsTheFile the section's raw data is placed at the given address; otherwise the pointer
    // stays unset and no position is asked for.
    const auto AsTheFile = [&](std::uint32_t dwRva) {
        return testCase.bAsTheFile ? std::optional<std::uint32_t>(dwRva) : std::nullopt;
    };
    m_builder.AddSection({.m_strName = ".text",
                          .m_dwVirtualAddress = 0x1000,
                          .m_data = text,
                          .m_dwPointerToRawData = AsTheFile(0x1000)});
    m_builder.AddSection(
        {.m_strName = ".data",
         .m_dwVirtualAddress = testCase.dwData,
         .m_data = ByteVector(0x1000, 0xAB),
         .m_dwPointerToRawData = AsTheFile(testCase.dwData + testCase.dwDataBehind)});
    // Where .data's raw data ends, in the file and in the image alike.
    const std::uint32_t dwRelocations =
        testCase.bAsTheFile ? testCase.dwData + testCase.dwDataBehind + 0x1000 : 0x5000;
    // Built apart from the section that holds it, because the section's raw pointer has to be set
    // here as well.
    CRelocationDirectory directory =
        BuildRelocationDirectory({{testCase.dwPage, testCase.entries}}, dwRelocations);
    CSectionSpec relocations = {.m_strName = ".reloc",
                                .m_dwVirtualAddress = dwRelocations,
                                .m_data = directory.m_bytes,
                                .m_dwPointerToRawData = AsTheFile(dwRelocations)};
    m_builder.AddSection(std::move(relocations));
    // The section was added by hand, so the data directory entry that leads to it has to be set by
    // hand too.
    m_builder.SetDataDirectory(pe_layout::kBaseRelocationDirectory,
                               directory.m_layout.m_dwDirectoryRva, directory.m_layout.m_dwSize);
    Load(m_builder);
    const CPeImage& image = m_document.Image();

    const int nEntries = static_cast<int>(testCase.entries.size());
    ASSERT_EQ(ShowEntries(0), nEntries);
    std::string strTextRows;
    std::string strJsonRows;
    for (int nRow = 0; nRow < nEntries; ++nRow) {
        SCOPED_TRACE(nRow);
        const std::uint16_t wEntry = testCase.entries[static_cast<std::size_t>(nRow)];
        // The low 12 bits count from the block's own address, even if that is not the start of a
        // page: 0x2810 with entry 0x37FC gives 0x300C.
        const std::uint32_t dwRva = testCase.dwPage + (wEntry & 0xFFF);
        // Empty when the four bytes are not all inside the image; the cell then shows a dash.
        const std::optional<std::uint32_t> value = image.Reader().U32(dwRva);
        const TextRow row = Row(nRow);
        EXPECT_EQ(
            row, (TextRow{std::to_string(nRow + 1), "HIGHLOW(3)", Printed("0x%06X", wEntry & 0xFFF),
                          Hex8(dwRva), Hex8(image.RvaToOffset(dwRva)),
                          value ? Hex8(*value) : std::string("-")}));
        // The JSON is put together without escaping, which is enough because none of these cells
        // holds a quote or a backslash.
        strJsonRows += nRow > 0 ? ",[" : "[";
        for (std::size_t nCell = 0; nCell < row.size(); ++nCell) {
            strTextRows += row[nCell] + (nCell + 1 < row.size() ? "\t" : "\n");
            strJsonRows += "\"" + row[nCell] + (nCell + 1 < row.size() ? "\"," : "\"]");
        }
    }

    // The rows end the text list, and are the JSON list's "rows".
    for (const auto& [eFormat, strRows] :
         {std::pair{DumpFormat::Text, strTextRows},
          std::pair{DumpFormat::Json, "\"rows\":[" + strJsonRows + "]}"}}) {
        // A fresh object for each format, since the format is fixed when it is made.
        CDumpRows rows(eFormat);
        const CDumpedList dumped = FillDumpRows(
            m_document, {.bDetail = true, .nKind = kRelocationKind, .nIndex = 0}, rows);
        EXPECT_EQ(dumped.nResult, nEntries);
        COutBuffer out;
        rows.Write(out, dumped);
        // A view, not a copy of its own, so out has to stay alive and untouched while it is
        // compared.
        const std::string_view written = out.Held();
        // Guards the subtraction below: if the output were shorter than the rows, the unsigned
        // difference would wrap around and substr would throw.
        ASSERT_GE(written.size(), strRows.size());
        // Only the end is compared, as the dump writes other text in front of the rows.
        EXPECT_EQ(written.substr(written.size() - strRows.size()), strRows);
    }
}

// Offsets at both ends of the page and on either side of its middle, 0x7FC and 0x800. The four
// bytes at 0xFFF run on into the next page.
const std::vector<std::uint16_t> kSpreadEntries = {0x3000, 0x3004, 0x37FC, 0x3800, 0x3FFC, 0x3FFF};

// In PageOfTwoSections .text ends at 0x2800, in the middle of the page. RVA 0x27FC is therefore at
// 0x27FC in the file, while 0x2800, the first of .data, is at 0x2A00. In BlockNotOnAPage the
// entries from 0x7FC on land in .data, since 0x2810 + 0x7FC = 0x300C.
INSTANTIATE_TEST_SUITE_P(
    Table, RelocationPages,
    testing::Values(
        // The page's file offset is a page's too: every digit but the last three shared.
        RelocationPageCase{"PageInOneSectionFileAlignedToPages", 0x1000, 0x1000, 0x2000, 0x3000,
                           0x2000, kSpreadEntries},
        // The file offsets end in other digits than the RVAs.
        RelocationPageCase{"PageInOneSectionFileAlignedTo512", 0x1000, 0x200, 0x2000, 0x3000,
                           0x2000, kSpreadEntries},
        // Sections aligned below a page: .data starts in the middle of the
        // page, and its file addresses run apart from .text's.
        RelocationPageCase{"PageOfTwoSections", 0x200, 0x200, 0x1800, 0x2800, 0x2000,
                           kSpreadEntries, true, 0x200},
        // A block that does not start on a page runs into .data.
        RelocationPageCase{"BlockNotOnAPage", 0x1000, 0x1000, 0x2000, 0x3000, 0x2810,
                           kSpreadEntries},
        // In no section at all: each RVA is its own file address.
        RelocationPageCase{
            "PageInNoSection", 0x1000, 0x1000, 0x2000, 0x3000, 0x7000, {0x3000, 0x3FFC}}),
    [](const testing::TestParamInfo<RelocationPageCase>& paramInfo) {
        return std::string(paramInfo.param.pszCase);
    });

// --- real binaries ----------------------------------------------------------------

std::string SectionOf(const CFixtureFacts& facts, std::uint32_t dwRva) {
    // The lower bound is tested first, so the subtraction cannot go below zero, and no sum of
    // address and size is formed that could overflow. The first matching section wins.
    for (const CFixtureSection& section : facts.m_sections)
        if (dwRva >= section.m_dwVirtualAddress &&
            dwRva - section.m_dwVirtualAddress < section.m_dwVirtualSize)
            return section.m_strName;
    // Spelled as the view spells it, because the result is compared with the cell text.
    return "UnKnown";
}

// Knows just the two types the fixtures are expected to hold. Any other gives a text that no cell
// shows, so the comparison fails and names the entry.
const char* TypeName(std::uint16_t wType) {
    return wType == 0 ? "ABSOLUTE" : wType == 3 ? "HIGHLOW" : "unexpected in a fixture";
}

class RelocationViewsOnFixture : public CDirectoryViewTest,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(RelocationViewsOnFixture, BlocksAndEntriesMatchTheRecordedDirectory) {
    const CFixtureFacts& facts = FixtureFacts(GetParam());
    LoadFixture(facts.m_strFile);
    // With no blocks recorded, the loop would check nothing and the test would pass.
    ASSERT_FALSE(facts.m_relocationBlocks.empty());
    // The recorded blocks carry no address of their own. They lie back to back, so the address is
    // found by starting at the directory and adding each block's size.
    std::uint32_t dwBlock = facts.m_relocationDirectory.m_dwVirtualAddress;
    for (std::size_t nBlock = 0; nBlock < facts.m_relocationBlocks.size(); ++nBlock) {
        const CFixtureRelocationBlock& block = facts.m_relocationBlocks[nBlock];
        SCOPED_TRACE(nBlock);
        const int nIndex = static_cast<int>(nBlock);

        ASSERT_EQ(m_list.ShowView(kRelocationKind, nIndex), 3);
        EXPECT_EQ(Column(1),
                  (std::vector<std::string>{Hex8(dwBlock), Hex8(dwBlock + 4), Hex8(dwBlock + 8)}));
        EXPECT_EQ(m_list.CellText(0, 0), Hex8(FixtureFileOffset(facts, dwBlock)));
        EXPECT_EQ(m_list.CellText(0, 3), Hex8(block.m_dwVirtualAddress));
        EXPECT_EQ(m_list.CellText(1, 3), Hex8(block.m_dwSizeOfBlock));
        EXPECT_EQ(m_list.CellText(0, 4), "重定位数据开始地址  (In Section: \"" +
                                             SectionOf(facts, block.m_dwVirtualAddress) + "\")");
        // Counts the filler entries too, as does the view's ItemCount, which is derived from the
        // block size alone.
        const std::size_t nEntries = block.m_entries.size();
        EXPECT_EQ(m_list.CellText(2, 4),
                  Printed("重定位项数组  (ItemCount: 0x%zX / %zu)", nEntries, nEntries));

        ASSERT_EQ(m_list.ShowDetailList(kRelocationKind, nIndex, kNoSelector),
                  static_cast<int>(nEntries));
        for (std::size_t i = 0; i < nEntries; ++i) {
            // An entry such as 0x3004 splits into type 3 and offset 0x004.
            const std::uint16_t wType = block.m_entries[i] >> 12;
            const std::uint16_t wOffset = block.m_entries[i] & 0xFFF;
            TextRow expected = {std::to_string(i + 1), Printed("%s(%d)", TypeName(wType), wType)};
            if (wType == 0) {
                expected.insert(expected.end(), kFiller.begin(), kFiller.end());
            } else {
                const std::uint32_t dwTarget = block.m_dwVirtualAddress + wOffset;
                const std::uint32_t dwFile = FixtureFileOffset(facts, dwTarget);
                expected.push_back(Printed("0x%06X", wOffset));
                expected.push_back(Hex8(dwTarget));
                expected.push_back(Hex8(dwFile));
                // What the file holds there, unrelocated.
                expected.push_back(Hex8(GetU32(m_file, dwFile)));
            }
            EXPECT_EQ(Row(static_cast<int>(i)), expected) << "entry " << i;
        }
        // Moves to the next block's header. SizeOfBlock includes the header's 8 bytes, so nothing
        // more is added.
        dwBlock += block.m_dwSizeOfBlock;
    }
    const int nPastLast = static_cast<int>(facts.m_relocationBlocks.size());
    // One past the last index must find no block, which shows that the walk above covered all of
    // them.
    EXPECT_EQ(m_list.ShowDetailList(kRelocationKind, nPastLast, kNoSelector), -2);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RelocationViewsOnFixture,
                         testing::Values("hello.exe", "exports.dll", "ordinal.exe"),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                             std::string strName = paramInfo.param;
                             // GoogleTest allows no dot in a parameter name, so "hello.exe"
                             // becomes "hello".
                             return strName.substr(0, strName.find('.'));
                         });
} // namespace
