// The resource views and the content list over built images: directory and
// data entry fields, version information (also with lying lengths), manifests,
// string tables, the hex dump, and the picture files made for the window.

#include "DirectoryViewTesting.h"
#include "ResourceBuilder.h"
#include "VersionInfoBuilder.h"
#include "document/ResourcePicture.h"
#include "image/WalkLimits.h"
#include "listctrl/CellCap.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {
// Expected addresses are worked out from this base: an RVA less this value, plus m_dwRawOffset, is
// a place in the file.
constexpr std::uint32_t kResourceRva = 0x3000;
constexpr NodeKind kResourceData = NodeKind::ResourceData;
constexpr NodeKind kResourceDirectory = NodeKind::ResourceDirectory;
// Node 3 is the first language of an image with one type and one name.
constexpr int kFirstLanguage = 3;

// Tests build an image in memory, load it, and then ask m_list to show a node; Table, Row and
// Column read what was shown last. A test may load several images in turn, each replacing the one
// before.
class ResourceViewTest : public CDirectoryViewTest {
protected:
    // The returned layout has one element per item. m_dataEntryOffsets count from the start of the
    // section, while m_dataRvas are full RVAs.
    CResourceLayout LoadItems(const std::vector<CResourceItem>& items) {
        CPeBuilder builder;
        CResourceLayout layout = AddResourceSection(builder, kResourceRva, items);
        // The raw offset is known only once the section has been added.
        m_dwRawOffset = builder.Layout().m_rawDataOffsets.at(0);
        Load(builder);
        return layout;
    }
    // The content list of the one resource of type wType.
    TextTable Content(std::uint16_t wType, ByteVector data, std::uint16_t wName = 1) {
        LoadItems({{wType, wName, 0x0409, std::move(data)}});
        // The returned row count is kept apart from the table, since a closing notice is a row of
        // the table that the count leaves out.
        m_nShown = m_list.ShowDetailList(kResourceData, kFirstLanguage, 0);
        return Table();
    }
    // One column of a table.
    static std::vector<std::string> Cells(const TextTable& table, std::size_t nColumn) {
        std::vector<std::string> cells;
        for (const TextRow& row : table)
            cells.push_back(row.at(nColumn));
        return cells;
    }
    int m_nShown = 0;
    std::uint32_t m_dwRawOffset = 0; // the resource section's place in the file
};

ByteVector TextBytes(const std::string& text) {
    // No terminating zero is added, so the resource ends with the last character of the text.
    return ByteVector(text.begin(), text.end());
}
} // namespace

TEST_F(ResourceViewTest, DirectoryViewListsItsFieldsThenEachEntry) {
    LoadItems({{std::uint16_t{3}, std::uint16_t{1}, 0x0409, {1}},
               {std::uint16_t{24}, std::uint16_t{1}, 0x0409, {2}}});
    // The directory header has six fields, and each of the two type entries adds a Name and an
    // OffsetToData.
    EXPECT_EQ(m_list.ShowView(kResourceDirectory, 0), 6 + 2 * 2);
    EXPECT_EQ(Column(2),
              (std::vector<std::string>{
                  "DWORD  Characteristics", "DWORD  TimeDateStamp", "WORD   MajorVersion",
                  "WORD   MinorVersion", "WORD   NumberOfNamedEntries", "WORD   NumberOfIdEntries",
                  "DWORD  Name", "DWORD  OffsetToData", "DWORD  Name", "DWORD  OffsetToData"}));
    // The root directory lies at the very start of the section, so its first field has the
    // section's own RVA.
    EXPECT_EQ(Row(0)[1], Hex8(kResourceRva));
    EXPECT_EQ(Row(5)[3], "0x0002");
    // Rows 6 and 7 belong to type 3, rows 8 and 9 to type 24. The root takes 16 + 2 * 8 = 32 bytes
    // and the first type's directory 16 + 8 = 24, which puts the second type's directory at 0x3000
    // + 56 = 0x3038.
    EXPECT_THAT(Row(6)[4], testing::EndsWith("(ID: 3)"));
    // The second type's directory is the third: root, first type, then it.
    EXPECT_THAT(Row(9)[4], testing::EndsWith(
                               Printed("(子目录 RVA 0x%08X)", kResourceRva + 16 + 2 * 8 + 16 + 8)));
}

TEST_F(ResourceViewTest, LanguageViewListsItsEntryAndTheDataEntry) {
    CResourceLayout layout = LoadItems({{std::uint16_t{10}, std::uint16_t{7}, 0x0804, {1, 2, 3}}});
    EXPECT_EQ(m_list.ShowView(kResourceData, kFirstLanguage), 6);
    // The language id is shown in decimal here: 0x0804 is 2052.
    EXPECT_EQ(Row(0)[4], "最高位为1时低31位是名字字符串的偏移，否则低16位是ID  (ID: 2052)");
    // Rows 0 and 1 are the directory entry; from row 2 on the addresses are those of the data
    // entry, which lies elsewhere in the section.
    EXPECT_EQ(Row(2)[1], Hex8(kResourceRva + layout.m_dataEntryOffsets[0]));
    EXPECT_EQ(Row(2)[3], Hex8(layout.m_dataRvas[0]));
    EXPECT_EQ(Row(2)[4], "资源数据的RVA  (文件地址 " +
                             Hex8(m_dwRawOffset + layout.m_dataRvas[0] - kResourceRva) + ")");
    EXPECT_EQ(Row(3)[3], "0x00000003");
    // The wrong kind for a node shows nothing.
    EXPECT_EQ(m_list.ShowView(kResourceDirectory, kFirstLanguage), 0);
    // Node 0 is the root directory, and 99 lies past the image's four nodes.
    EXPECT_EQ(m_list.ShowView(kResourceData, 0), 0);
    EXPECT_EQ(m_list.ShowView(kResourceData, 99), 0);
}

TEST_F(ResourceViewTest, VersionInformationShowsFixedFieldsStringsAndTranslations) {
    CVersionSpec spec;
    spec.strings = {{"CompanyName", u"示例公司"}, {"FileVersion", u"1.2.3.4"}};
    spec.translations = {{0x0804, 1200}, {0x0409, 1252}};
    TextTable table = Content(16, BuildVersionInfo(spec));
    // VS_FIXEDFILEINFO has 13 DWORD fields, followed by two strings and two translations. The
    // ASSERT guards the direct indexing below.
    ASSERT_EQ(m_nShown, 13 + 2 + 2);
    // The spec sets no fixed fields here, so this version and the flags below come from the
    // builder's defaults. The FileVersion string is a separate item and appears in row 14.
    EXPECT_EQ(table[2][4], "文件版本  (1.2.3.4)");
    EXPECT_EQ(table[4][4], "产品版本  (5.6.7.8)");
    EXPECT_EQ(table[7][4], "文件标志  (VS_FF_DEBUG)");
    EXPECT_EQ(table[8][4], "适用的操作系统  (VOS_NT_WINDOWS32)");
    EXPECT_EQ(table[9][4], "文件类型  (VFT_DLL 动态链接库)");
    // The table's name is the language and the code page in hex: 0x0804, then 0x04B0, which is
    // 1200.
    EXPECT_THAT(table[13], ElementsAre(testing::_, testing::_, "CompanyName", "示例公司",
                                       "StringFileInfo\\080404B0"));
    EXPECT_EQ(table[14][3], "1.2.3.4");
    EXPECT_EQ(table[15][3], "0x0804 0x04B0");
    EXPECT_EQ(table[15][4], "VarFileInfo  (中文（中国） 0x0804，代码页 1200)");
    EXPECT_EQ(table[16][3], "0x0409 0x04E4");
}

// The document's decoded version information, which the rows above are made of.
TEST_F(ResourceViewTest, DocumentDecodesTheVersionInformation) {
    CVersionSpec spec;
    spec.strings = {{"CompanyName", u"示例公司"}};
    spec.translations = {{0x0804, 1200}};
    // Nodes are numbered depth first: the root is 0, the version resource's type, name and
    // language are 1 to 3, and the manifest's are 4 to 6. Node 6 in the loop below is therefore a
    // language node, but of the wrong type.
    LoadItems({CResourceItem{std::uint16_t{16}, std::uint16_t{1}, 0x0409, BuildVersionInfo(spec)},
               CResourceItem{std::uint16_t{24}, std::uint16_t{1}, 0x0409, TextBytes("<a/>")}});
    const std::optional<CVersionInfo> info = m_document.VersionInfo(kFirstLanguage);
    ASSERT_TRUE(info);
    // The root block's head takes 6 bytes and the key VS_VERSION_INFO with its zero 32; 38 is
    // rounded up to a multiple of 4, giving 40 or 0x28.
    EXPECT_EQ(info->qwFixedInfo, std::optional<std::uint64_t>(0x28));
    ASSERT_EQ(info->vecEntries.size(), 2u);
    const CVersionEntry& string = info->vecEntries[0];
    EXPECT_EQ(string.eKind, CVersionEntry::Kind::String);
    EXPECT_EQ(string.strTable, "080404B0");
    EXPECT_EQ(string.strKey, "CompanyName");
    EXPECT_EQ(string.strValue, "示例公司");
    // The offset is that of the string's block within the resource data: 0x28 + 52 = 0x5C for
    // StringFileInfo, + 36 = 0x80 for its table, + 24 = 0x98 for the first string.
    EXPECT_EQ(string.qwAt, 0x98u);
    const CVersionEntry& translation = info->vecEntries[1];
    EXPECT_EQ(translation.eKind, CVersionEntry::Kind::Translation);
    EXPECT_EQ(translation.strKey, "Translation");
    EXPECT_EQ(translation.wLanguage, 0x0804);
    EXPECT_EQ(translation.wCodePage, 1200);
    EXPECT_FALSE(info->cut);
    // Directories, the manifest and nodes outside the tree have none.
    for (int nIndex : {0, 1, 2, 6, -1, 1000})
        EXPECT_FALSE(m_document.VersionInfo(nIndex)) << nIndex;
}

// One way of damaging a well-formed version block, with the items that must still be listed
// afterwards.
struct CLyingVersion {
    const char* pszName;
    // Works on the finished bytes and may change their number as well as their values.
    std::function<void(ByteVector&)> forge;
    std::vector<std::string> keys; // the items after the 13 fixed rows, or all rows
};

class ResourceVersionLies : public ResourceViewTest,
                            public testing::WithParamInterface<CLyingVersion> {};

TEST_P(ResourceVersionLies, ListsWhatLiesInsideTheBlocks) {
    CVersionSpec spec;
    // Undamaged, this block lists A, B and Translation in that order, so a shorter list shows how
    // far a lie reaches.
    spec.strings = {{"A", u"1"}, {"B", u"2"}};
    spec.translations = {{0x0409, 1200}};
    ByteVector bytes = BuildVersionInfo(spec);
    GetParam().forge(bytes);
    TextTable table = Content(16, bytes);
    std::vector<std::string> items = Cells(table, 2);
    // The 13 fixed rows are dropped only when they are there; a list without them is compared
    // whole. The size check keeps the erased range inside the vector.
    if (items.size() >= 13 && items[0] == "DWORD  dwSignature")
        items.erase(items.begin(), items.begin() + 13);
    EXPECT_EQ(items, GetParam().keys);
}

// Offsets in the built block: the root's head and key take 0x28 bytes, the
// fixed information 52, so StringFileInfo starts at 0x5C, its table at 0x80
// and the table's first string at 0x98.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceVersionLies,
    testing::Values(
        CLyingVersion{"RootLongerThanTheData",
                      [](ByteVector& bytes) { PutU16(bytes, 0, 0xFFFF); },
                      {"A", "B", "Translation"}},
        CLyingVersion{"RootShorterThanItsHead", [](ByteVector& bytes) { PutU16(bytes, 0, 2); }, {}},
        // The first string's length is 0: the table ends before it.
        CLyingVersion{"StringOfLengthZero",
                      [](ByteVector& bytes) { PutU16(bytes, 0x98, 0); },
                      {"Translation"}},
        CLyingVersion{
            "CutInsideTheFixedInformation", [](ByteVector& bytes) { bytes.resize(0x40); }, {}},
        CLyingVersion{"WrongFixedSignature",
                      [](ByteVector& bytes) { PutU32(bytes, 0x28, 0); },
                      {"A", "B", "Translation"}}),
    [](const testing::TestParamInfo<CLyingVersion>& caseInfo) {
        // GoogleTest builds test names from this text, so every pszName has to be unique and free
        // of spaces and punctuation.
        return std::string(caseInfo.param.pszName);
    });

TEST_F(ResourceViewTest, ManifestShowsOneRowPerLineWithoutBomAndCarriageReturns) {
    // The first three bytes are the UTF-8 byte order mark. The last line has no line break and
    // still gets its row.
    TextTable table = Content(24, TextBytes("\xEF\xBB\xBF<a>\r\n  <b/>\r\n</a>"));
    EXPECT_EQ(Cells(table, 3), (std::vector<std::string>{"<a>", "  <b/>", "</a>"}));
    EXPECT_EQ(Cells(table, 2), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ResourceViewTest, Utf16ManifestBecomesUtf8) {
    // FF FE is the byte order mark of little-endian UTF-16, so the loop writes the low byte of
    // each unit first: U+6E05 becomes 05 6E.
    ByteVector bytes{0xFF, 0xFE};
    for (char16_t ch : std::u16string(u"<清单/>\n"))
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(ch >> 8)});
    // The line break at the end of the text adds no empty row.
    EXPECT_EQ(Cells(Content(24, bytes), 3), (std::vector<std::string>{"<清单/>"}));
}

TEST_F(ResourceViewTest, StringTableShowsSixteenStringsWithTheirIds) {
    ByteVector bytes;
    for (int i = 0; i < 16; ++i) {
        // Each string is a count word followed by its units, so an empty one still takes two bytes
        // and keeps its place. Fourteen of the sixteen are empty here.
        ByteVector one = CountedUtf16(i == 1 ? u"一" : i == 15 ? u"last" : u"");
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    // Block n holds the ids from (n - 1) * 16 on. Block 2 starts at 16, so index 1 is ID 17 and
    // index 15 is ID 31.
    TextTable table = Content(6, bytes, 2);
    ASSERT_EQ(table.size(), 16u);
    EXPECT_THAT(table[1], ElementsAre(testing::_, testing::_, "ID 17", "一", "1 个字符"));
    EXPECT_EQ(table[15][2], "ID 31");
    EXPECT_EQ(table[15][3], "last");
}

TEST_F(ResourceViewTest, StringLongerThanTheBlockShowsWhatThereIs) {
    ByteVector bytes = CountedUtf16(u"ab");
    // The count now claims 32767 units while only the 4 bytes of "ab" follow. The read stops at
    // the end of the data, and no further string can be found behind it.
    PutU16(bytes, 0, 0x7FFF);
    TextTable table = Content(6, bytes, 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][2], "ID 0");
    EXPECT_EQ(table[0][3], "ab");
    EXPECT_EQ(table[0][4], "32767 个字符，超出资源数据，只显示其中的部分");
}

TEST_F(ResourceViewTest, OtherTypesShowABoundedHexDumpEndingInANotice) {
    ByteVector bytes(5000, 'A');
    // Byte 16 is the first of the second row; as a control character it shows as a dot in the text
    // column.
    bytes[16] = 0x01;
    TextTable table = Content(10, bytes);
    EXPECT_EQ(m_nShown, static_cast<int>(walk_limits::kMaxResourceDumpRows));
    // The limit is 256 rows of 16 bytes, or 4096 of the 5000. The extra table row is the notice,
    // which m_nShown doesn't count.
    ASSERT_EQ(table.size(), walk_limits::kMaxResourceDumpRows + 1);
    EXPECT_EQ(table[1][2], "+0x0010");
    EXPECT_EQ(table[1][3], "01 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 ");
    EXPECT_EQ(table[1][4], ".AAAAAAAAAAAAAAA");
    EXPECT_EQ(table.back()[4], "只显示前 4096 字节，资源共 5000 字节");
}

TEST_F(ResourceViewTest, DataSizeBeyondTheImageReadsOnlyWhatIsThere) {
    CPeBuilder builder;
    CResourceLayout layout = AddResourceSection(
        builder, kResourceRva, {{std::uint16_t{10}, std::uint16_t{1}, 0x0409, {7, 8}}});
    // The size is the second DWORD of the data entry, hence + 4. Added to the data's RVA, this
    // value goes beyond 32 bits. The poke must come before Load, which takes the builder's bytes.
    builder.PokeU32(builder.Layout().m_rawDataOffsets.at(0) + layout.m_dataEntryOffsets[0] + 4,
                    0xFFFFFFF0);
    Load(builder);
    const int nRows = m_list.ShowDetailList(kResourceData, kFirstLanguage, 0);
    // How many rows appear depends on what follows the data in the image, so only the lower bound
    // and the closing notice are checked.
    EXPECT_GE(nRows, 1);
    EXPECT_EQ(Table().back()[4], "资源数据超出映像，只读取了映像内的部分");
}

TEST_F(ResourceViewTest, IconBecomesAnIcoFileOfOnePicture) {
    // The sizes are the 40-byte header, 16 * 16 pixels of 4 bytes, and a 1-bit mask whose 16 rows
    // are each padded from 2 bytes to 4.
    ByteVector bitmap(40 + 16 * 16 * 4 + 64);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 16);
    // An icon's header counts the colour rows and the mask rows together, so a 16-pixel icon says
    // 32.
    PutU32(bitmap, 8, 32);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    LoadItems({{std::uint16_t{3}, std::uint16_t{1}, 0x0409, bitmap}});
    auto file = PictureFileBytes(m_document.Image(), kFirstLanguage);
    ASSERT_TRUE(file);
    // An ICO file opens with a 6-byte header and one 16-byte entry, so the picture starts at 22.
    ASSERT_EQ(file->size(), 22 + bitmap.size());
    EXPECT_EQ(GetU16(*file, 2), 1); // an icon
    EXPECT_EQ(GetU16(*file, 4), 1); // one picture
    EXPECT_EQ((*file)[6], 16);      // width
    EXPECT_EQ((*file)[7], 16);      // height without the mask
    EXPECT_EQ(GetU16(*file, 12), 32);
    EXPECT_EQ(GetU32(*file, 14), bitmap.size());
    EXPECT_EQ(GetU32(*file, 18), 22u);
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), file->begin() + 22));
}

TEST_F(ResourceViewTest, BitmapGetsAFileHeaderPointingPastItsPalette) {
    // The header leaves the number of colours at 0, which for 8 bits means the full palette of 256
    // entries of 4 bytes.
    ByteVector bitmap(40 + 256 * 4 + 64);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 8);
    PutU32(bitmap, 8, 8);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 8);
    LoadItems({{std::uint16_t{2}, std::uint16_t{1}, 0x0409, bitmap}});
    auto file = PictureFileBytes(m_document.Image(), kFirstLanguage);
    ASSERT_TRUE(file);
    // The letters BM, read as a little-endian word.
    EXPECT_EQ(GetU16(*file, 0), 0x4D42);
    EXPECT_EQ(GetU32(*file, 2), 14 + bitmap.size());
    // The pixels start after the 14-byte file header, the 40-byte bitmap header and the 1024-byte
    // palette, at 1078.
    EXPECT_EQ(GetU32(*file, 10), 14u + 40 + 256 * 4);
}

TEST_F(ResourceViewTest, NoPictureForOtherTypesOrTooShortData) {
    // Node 3 is an icon too short for a 40-byte header. Node 6 has bytes enough but is of type 10,
    // node 0 is a directory, and -1 is no node.
    LoadItems({{std::uint16_t{3}, std::uint16_t{1}, 0x0409, ByteVector(20)},
               {std::uint16_t{10}, std::uint16_t{1}, 0x0409, ByteVector(100)}});
    EXPECT_FALSE(PictureFileBytes(m_document.Image(), kFirstLanguage));
    EXPECT_FALSE(PictureFileBytes(m_document.Image(), 6));
    EXPECT_FALSE(PictureFileBytes(m_document.Image(), 0));
    EXPECT_FALSE(PictureFileBytes(m_document.Image(), -1));
}

TEST_F(ResourceViewTest, PngIconIsShownAsItIsAndItsSizeRead) {
    // These 24 bytes end with the height. PNG stores its numbers with the high byte first, so 0,
    // 0, 1, 0 is 256.
    ByteVector png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                   'I',  'H', 'D', 'R', 0,    0,    1,    0,    0, 0, 1, 0};
    TextTable table = Content(3, png);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1][3], "256 x 256");
    EXPECT_EQ(PictureFileBytes(m_document.Image(), kFirstLanguage), png);
}

TEST_F(ResourceViewTest, IconGroupShowsTheFirstIconItNames) {
    // 8 * 8 pixels of 4 bytes, then 8 mask rows of 4 bytes.
    ByteVector bitmap(40 + 8 * 8 * 4 + 32);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 8);
    PutU32(bitmap, 8, 16);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    // A group of one entry naming icon 5; the second group names icon 6, which is missing.
    ByteVector group(6 + 14);
    // The group is a 6-byte header, with the type at 2 and the count at 4, and one 14-byte entry
    // whose last word, at 6 + 12 = 18, is the icon's id.
    PutU16(group, 2, 1);
    PutU16(group, 4, 1);
    PutU16(group, 18, 5);
    ByteVector orphan = group;
    PutU16(orphan, 18, 6);
    LoadItems({{std::uint16_t{3}, std::uint16_t{5}, 0x0409, bitmap},
               {std::uint16_t{14}, std::uint16_t{1}, 0x0409, group},
               {std::uint16_t{14}, std::uint16_t{2}, 0x0409, orphan}});
    // Nodes: root, icon type, 5, its language (3), group type, 1, its language (6), 2, (8).
    auto icon = PictureFileBytes(m_document.Image(), kFirstLanguage);
    ASSERT_TRUE(icon);
    // The group gives the same file as the icon itself, even though the sizes in the group's own
    // entry were left at 0.
    EXPECT_EQ(PictureFileBytes(m_document.Image(), 6), icon);
    EXPECT_FALSE(PictureFileBytes(m_document.Image(), 8));
}

namespace {
// A BITMAPINFOHEADER followed by cbRest bytes of palette and pixels.
ByteVector DibBytes(std::int32_t nWidth, std::int32_t nHeight, std::uint16_t wBitCount,
                    std::size_t cbRest, std::uint32_t dwCompression = 0,
                    std::uint32_t cbSizeImage = 0) {
    ByteVector dib(40 + cbRest);
    PutU32(dib, 0, 40);
    // The cast keeps the bits of a negative number, which is how a top-down bitmap gives its
    // height.
    PutU32(dib, 4, static_cast<std::uint32_t>(nWidth));
    PutU32(dib, 8, static_cast<std::uint32_t>(nHeight));
    PutU16(dib, 12, 1);
    PutU16(dib, 14, wBitCount);
    PutU32(dib, 16, dwCompression);
    PutU32(dib, 20, cbSizeImage);
    return dib;
}

// For a refused picture only m_bPicture counts; the fields after it are compared only when a
// picture is expected.
struct CPictureCase {
    const char* m_pszName;
    std::uint16_t m_wType; // 2 bitmap, 3 icon
    ByteVector m_data;
    bool m_bPicture;
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::size_t m_cbPicture = 0; // the bytes the header names
    // Counted from the start of the DIB, past the header and any palette.
    std::size_t m_cbPixelOffset = 0;
};
} // namespace

// Only a header whose pixels are all in the resource gives a picture; the
// picture holds exactly the bytes the header names, never the bytes behind.
TEST_F(ResourceViewTest, PictureIsCheckedAgainstTheBytesTheResourceHolds) {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes, stored as 12, so two rows need
    // 24 and 23 are refused. Run-length data has no fixed row size, so its length comes from the
    // header's image size: 10 fits and 11 doesn't. An icon needs its mask too, 16 rows of 4 bytes,
    // and its height is halved, so a height of 1 leaves no picture rows.
    const std::vector<CPictureCase> cases = {
        {"bitmap of 4096x4096x32 with 16 pixel bytes", 2, DibBytes(4096, 4096, 32, 16), false},
        {"bitmap one pixel byte short", 2, DibBytes(3, 2, 24, 2 * 12 - 1), false},
        {"bitmap whole, with bytes behind it", 2, DibBytes(3, 2, 24, 2 * 12 + 5), true, 3, 2,
         40 + 24, 40},
        {"top-down bitmap", 2, DibBytes(3, -2, 24, 2 * 12), true, 3, 2, 40 + 24, 40},
        {"8-bit bitmap without its palette", 2, DibBytes(8, 8, 8, 64), false},
        {"8-bit bitmap with its palette", 2, DibBytes(8, 8, 8, 1024 + 64), true, 8, 8,
         40 + 1024 + 64, 40 + 1024},
        {"bitmap of a bit count no DIB has", 2, DibBytes(4, 4, 7, 4096), false},
        {"bitmap of width 0", 2, DibBytes(0, 4, 24, 4096), false},
        {"huge bitmap whose row bytes overflow a product", 2,
         DibBytes(0x7FFFFFFF, 0x7FFFFFFF, 32, 64), false},
        {"run-length bitmap whose length is in the resource", 2,
         DibBytes(4, 4, 8, 1024 + 10, 1, 10), true, 4, 4, 40 + 1024 + 10, 40 + 1024},
        {"run-length bitmap claiming more than the resource", 2,
         DibBytes(4, 4, 8, 1024 + 10, 1, 11), false},
        {"JPEG inside a DIB", 2, DibBytes(4, 4, 24, 4096, 4, 16), false},
        {"icon with its mask", 3, DibBytes(16, 32, 32, 16 * 16 * 4 + 16 * 4), true, 16, 16,
         40 + 16 * 16 * 4 + 16 * 4, 40},
        {"icon without its mask", 3, DibBytes(16, 32, 32, 16 * 16 * 4), false},
        {"icon of 4096x4096x32 with 16 pixel bytes", 3, DibBytes(4096, 8192, 32, 16), false},
        {"icon whose height is only the mask's", 3, DibBytes(16, 1, 32, 4096), false},
    };
    for (const CPictureCase& test : cases) {
        SCOPED_TRACE(test.m_pszName);
        // Every case gets an image with a single resource, so its language is node 3 each time.
        LoadItems({{test.m_wType, std::uint16_t{1}, 0x0409, test.m_data}});
        const std::optional<CCheckedPicture> picture =
            CheckPicture(m_document.Image(), kFirstLanguage);
        // The ASSERT ends the test on a mismatch, so beyond the continue below a picture is both
        // present and expected.
        ASSERT_EQ(picture.has_value(), test.m_bPicture);
        if (!picture)
            continue;
        EXPECT_EQ(picture->dwWidth, test.m_dwWidth);
        EXPECT_EQ(picture->dwHeight, test.m_dwHeight);
        EXPECT_EQ(picture->wBitCount, GetU16(test.m_data, 14));
        EXPECT_EQ(picture->eFormat,
                  test.m_wType == 2 ? PictureFormat::Bitmap : PictureFormat::IconDib);
        // The length is settled before the bytes are compared. The resource may be longer: in the
        // case with 5 bytes behind the bitmap, 64 of 69 are kept.
        ASSERT_EQ(picture->vecBytes.size(), test.m_cbPicture);
        EXPECT_TRUE(
            std::equal(picture->vecBytes.begin(), picture->vecBytes.end(), test.m_data.begin()));
        EXPECT_EQ(picture->cbPixelOffset, test.m_cbPixelOffset);
    }
}

TEST_F(ResourceViewTest, CheckedPngKeepsItsBytesAndRefusesAZeroSize) {
    ByteVector png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,  13, 'I',
                   'H',  'D', 'R', 0,   0,    0,    48,   0,    0, 0, 32, 8};
    LoadItems({{std::uint16_t{3}, std::uint16_t{1}, 0x0409, png}});
    auto picture = CheckPicture(m_document.Image(), kFirstLanguage);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->eFormat, PictureFormat::Png);
    EXPECT_EQ(picture->dwWidth, 48u);
    EXPECT_EQ(picture->dwHeight, 32u);
    EXPECT_EQ(picture->vecBytes, png);
    // A PNG is written out as it is, without the ICO header that an icon DIB gets.
    EXPECT_EQ(PictureFile(*picture), png);

    // The width is the DWORD at 16. The changed bytes have to be loaded again, because the
    // document still has the earlier image.
    PutU32(png, 16, 0);
    LoadItems({{std::uint16_t{3}, std::uint16_t{1}, 0x0409, png}});
    EXPECT_FALSE(CheckPicture(m_document.Image(), kFirstLanguage));
}

// Texts longer than a cell's cap are read no further than it: a manifest
// line shows its first bytes and the list ends with a notice, a string of a
// string table shows its first units and the next string is read behind it.
TEST_F(ResourceViewTest, TextsLongerThanTheCellCapEndInTheMark) {
    const std::string strLong(kMaxCellBytes + 100, 'x');
    TextTable manifest = Content(24, TextBytes("<a>\n" + strLong + "\n</a>"));
    // The rows are the first line, the cut line and the notice; the closing tag is never reached.
    ASSERT_EQ(manifest.size(), 3u);
    EXPECT_EQ(manifest[1][3], std::string(kMaxCellBytes, 'x') + std::string(kCellCutMark));
    EXPECT_EQ(manifest[2][4], "第 2 行超过 8192 字节，其后的内容不再读取");

    // One unit over the cap is enough to be cut. Each y is a single byte in UTF-8, so units and
    // bytes agree here.
    ByteVector strings = CountedUtf16(std::u16string(kMaxCellBytes + 1, u'y'));
    ByteVector next = CountedUtf16(u"next");
    strings.insert(strings.end(), next.begin(), next.end());
    TextTable table = Content(6, strings, 1);
    ASSERT_GE(table.size(), 2u);
    // Unlike a manifest line, a counted string says where it ends, so the reader can step over the
    // part it doesn't show and find the next one.
    EXPECT_EQ(table[0][3], std::string(kMaxCellBytes, 'y') + std::string(kCellCutMark));
    EXPECT_EQ(table[1][3], "next");
}

// Two languages whose data entries name the same bytes: the second's content
// list says where they are listed instead of listing them again.
TEST_F(ResourceViewTest, BytesSharedWithAnEarlierEntryAreListedThereOnly) {
    CPeBuilder builder;
    const CResourceLayout layout =
        AddResourceSection(builder, kResourceRva,
                           {{std::uint16_t{10}, std::uint16_t{1}, 0x0409, {1, 2}},
                            {std::uint16_t{10}, std::uint16_t{1}, 0x0804, {3, 4}}});
    const std::uint32_t dwRaw = builder.Layout().m_rawDataOffsets.at(0);
    // OffsetToData is the first field of a data entry, so no offset is added. Both sizes are 2,
    // which makes the two ranges the same.
    builder.PokeU32(dwRaw + layout.m_dataEntryOffsets.at(1), layout.m_dataRvas.at(0));
    Load(builder);
    EXPECT_EQ(m_list.ShowDetailList(kResourceData, kFirstLanguage, 0), 1);
    // The two languages share one type and name, so the second is the node right after the first.
    // Its list counts no rows, yet the table has the notice, which gives the path of the entry
    // listed earlier.
    EXPECT_EQ(m_list.ShowDetailList(kResourceData, kFirstLanguage + 1, 0), 0);
    EXPECT_EQ(Column(4), (std::vector<std::string>{"数据与 原始数据\\1\\英语（美国） "
                                                   "0x0409 的相同或重叠，内容已在那里列出"}));
}

// A cursor group's entry starts with WORD width and WORD height where an icon
// group's starts with four BYTEs; the same 14 bytes read either way.
TEST_F(ResourceViewTest, CursorGroupEntriesHoldWordSizes) {
    ByteVector group(6 + 14);
    PutU16(group, 2, 2);       // idType: cursor
    PutU16(group, 4, 1);       // one entry
    // Read as an icon entry's single bytes, 40 00 40 00 would be a width of 64 and a height of 0,
    // so the type has to decide how the entry is read.
    PutU16(group, 6, 64);      // wWidth
    PutU16(group, 8, 64);      // wHeight
    PutU16(group, 10, 1);      // wPlanes
    PutU16(group, 12, 32);     // wBitCount
    PutU32(group, 14, 0x1234); // dwBytesInRes
    PutU16(group, 18, 7);      // nID
    TextTable table = Content(12, group);
    // Three header fields come first, then the six fields of the one entry, which starts at row 3.
    ASSERT_EQ(table.size(), 3u + 6u);
    const TextTable entry(table.begin() + 3, table.end());
    EXPECT_THAT(Cells(entry, 2),
                ElementsAre("WORD   wWidth", "WORD   wHeight", "WORD   wPlanes", "WORD   wBitCount",
                            "DWORD  dwBytesInRes", "WORD   nID"));
    EXPECT_THAT(Cells(entry, 3),
                ElementsAre("0x0040", "0x0040", "0x0001", "0x0020", "0x00001234", "0x0007"));
    // The decoded note repeats the size in decimal: 0x0040 is 64.
    EXPECT_EQ(table[3][4], "宽度(像素)  (64)");
    EXPECT_EQ(table[4][4], "高度(像素)  (64)");
    // The entries' addresses follow one another, 2 bytes apart for the sizes.
    EXPECT_EQ(std::stoul(table[4][1], nullptr, 16) - std::stoul(table[3][1], nullptr, 16), 2u);
}
