// The views of a PE32+ image made by the builder: the exception table with
// its UNWIND_INFO heads, the 64-bit TLS and load configuration, 8-byte
// thunks, and the cut of an exception table longer than its limit.

#include "AddressSpace.h"
#include "DirectoryViewTesting.h"
#include "Pe32PlusImages.h"

#include "image/ExceptionWalk.h"
#include "image/WalkCut.h"
#include "image/WalkLimits.h"
#include "views/DetailSelector.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

using namespace pe64_sample;

namespace {
class Pe32PlusViews : public CDirectoryViewTest {
protected:
    // The texts of the tree's group under "数据目录详细信息" named pszGroup.
    std::vector<std::string> GroupChildren(const char* pszGroup) {
        CPeTreeContent tree;
        BuildTree(tree, m_list.GetImage());
        const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
        for (int i = 0; pDetails != nullptr && i < pDetails->ChildCount(); ++i) {
            const PeTreeNode* pGroup = pDetails->ChildAt(i);
            if (pGroup->strText != pszGroup)
                continue;
            std::vector<std::string> texts;
            for (int j = 0; j < pGroup->ChildCount(); ++j)
                texts.push_back(pGroup->ChildAt(j)->strText);
            return texts;
        }
        return {};
    }
    int Show(NodeKind eKind) { return m_list.ShowView(static_cast<int>(eKind), 0); }
    // The row whose definition is strDefinition; empty when there is none.
    TextRow RowOf(const std::string& strDefinition) const {
        for (const TextRow& row : Table())
            if (row[2] == strDefinition)
                return row;
        return {};
    }
};

TEST_F(Pe32PlusViews, ExceptionTableRowsDecodeTheUnwindInfo) {
    Load(Pe32PlusSample());
    EXPECT_EQ(GroupChildren("异常表"), std::vector<std::string>{"RUNTIME_FUNCTION"});
    ASSERT_EQ(Show(NodeKind::ExceptionTable), 2);
    EXPECT_EQ(Row(0), (TextRow{"0x00000800", "0x00003000", "RUNTIME_FUNCTION  [0]",
                               "0x00001000 - 0x00001010, 0x00003100",
                               "展开信息(UNWIND_INFO)  (版本 1, 标志 : EHANDLER, 序言大小 : 0x08, "
                               "展开码个数 : 3, 帧寄存器 : RBP, 帧偏移 : 0x10)"}));
    EXPECT_EQ(Row(1)[4], "展开信息(UNWIND_INFO)  (版本 1, 标志 : 无, 序言大小 : 0x00, "
                         "展开码个数 : 0, 帧寄存器 : 无, 帧偏移 : 0x0)");
}

// The node is a PE32+ one: a PE32 image with the same directory entry keeps
// its tree, and other machines' tables are named, not decoded.
TEST_F(Pe32PlusViews, ExceptionTableOnlyForPe32PlusAndDecodedOnlyForAmd64) {
    CPeBuilder pe32;
    pe32.AddSection(
        {.m_strName = ".pdata", .m_dwVirtualAddress = 0x1000, .m_data = ByteVector(24, 1)});
    pe32.SetDataDirectory(3, 0x1000, 24);
    Load(pe32);
    EXPECT_TRUE(GroupChildren("异常表").empty());
    EXPECT_EQ(Show(NodeKind::ExceptionTable), 0);

    Load(Pe32PlusSample().SetMachine(0xAA64));
    ASSERT_EQ(Show(NodeKind::ExceptionTable), 1);
    EXPECT_EQ(Row(0)[4], "机器类型 0xAA64 的异常表格式未解码");
}

TEST_F(Pe32PlusViews, ExceptionTableCutByTheBufferAndByItsLimit) {
    Load(Pe32PlusSample().SetDataDirectory(3, kImageEnd - 16, 0x30));
    ASSERT_EQ(Show(NodeKind::ExceptionTable), 1); // the second entry would pass the end
    EXPECT_EQ(Row(0)[3], "0x11111111 - 0x11111111, 0x11111111");
    EXPECT_EQ(Row(0)[4], "展开信息(UNWIND_INFO)  (-)");

    // As long as the limit: whole. Three more: cut, and the last row says so.
    const int nLimit = static_cast<int>(walk_limits::kMaxRuntimeFunctions);
    Load(Pe32PlusSample(walk_limits::kMaxRuntimeFunctions));
    ASSERT_EQ(Show(NodeKind::ExceptionTable), nLimit);
    EXPECT_EQ(m_list.RowCount(), nLimit);
    Load(Pe32PlusSample(walk_limits::kMaxRuntimeFunctions + 3));
    ASSERT_EQ(Show(NodeKind::ExceptionTable), nLimit);
    EXPECT_EQ(m_list.RowCount(), nLimit + 1);
    EXPECT_EQ(m_list.CellText(nLimit, 4), WalkCutText({"", walk_limits::kMaxRuntimeFunctions,
                                                       walk_limits::kMaxRuntimeFunctions + 3}));

    // Zeros the loader left, which the file does not hold, are no entries.
    ByteVector bytes = Pe32PlusSample()
                           .SetDataDirectory(3, kImageEnd, 0xFFFFFFFF)
                           .SetSizeOfImage(0xFFFFFFFF)
                           .Build();
    if (!FitsAddressSpace(bytes))
        GTEST_SKIP() << "a 4 GiB image needs a 64-bit address space";
    Load(std::move(bytes));
    EXPECT_EQ(Show(NodeKind::ExceptionTable), 0);
    EXPECT_EQ(m_list.RowCount(), 0);
}

TEST_F(Pe32PlusViews, TlsAndLoadConfigurationIn64BitLayout) {
    Load(Pe32PlusSample());
    EXPECT_EQ(GroupChildren("TLS表"), std::vector<std::string>{"IMAGE_TLS_DIRECTORY64"});
    EXPECT_EQ(GroupChildren("载入配置"), std::vector<std::string>{"IMAGE_LOAD_CONFIG_DIRECTORY64"});
    ASSERT_EQ(Show(NodeKind::TlsDirectory), 6);
    EXPECT_EQ(
        RowOf("ULONGLONG  AddressOfCallBacks"),
        (TextRow{"0x00000A18", "0x00004018", "ULONGLONG  AddressOfCallBacks", "0x0000000140004040",
                 "TLS回调函数数组的地址，数组以0结尾  (虚拟地址，RVA : 0x00004040)"}));
    EXPECT_EQ(RowOf("DWORD  SizeOfZeroFill")[0], "0x00000A20");
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::TlsDirectory), 0, 0), 1);
    EXPECT_EQ(Row(0),
              (TextRow{"0x00000A40", "0x00004040", "0x0000000140001010", "0x00001010", ".text"}));

    // The fields inside Size (160): up to CodeIntegrity.Reserved.
    const int nRows = Show(NodeKind::LoadConfigDirectory);
    EXPECT_EQ(Row(nRows - 1)[2], "DWORD  CodeIntegrity.Reserved");
    EXPECT_EQ(RowOf("ULONGLONG  SecurityCookie")[3], "0x0000000140004198");
    EXPECT_EQ(RowOf("ULONGLONG  SecurityCookie")[1], "0x000040D8");
    EXPECT_EQ(RowOf("ULONGLONG  GuardCFFunctionCount")[3], "0x0000000000000002");
    EXPECT_EQ(RowOf("DWORD  GuardFlags")[1], "0x00004110");
    // x64 has no SafeSEH table; the Guard CF table's two entries.
    EXPECT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::LoadConfigDirectory), 0,
                                    static_cast<int>(LoadConfigTable::SafeSehHandlers)),
              0);
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::LoadConfigDirectory), 0,
                                    static_cast<int>(LoadConfigTable::GuardCfFunctions)),
              2);
    EXPECT_EQ(Row(1)[2], "0x00001010");
}

// Bit 63 is the ordinal flag, whatever the bits above 31 hold; a name's RVA
// is the low 31 bits.
TEST_F(Pe32PlusViews, EightByteThunks) {
    CPeBuilder builder = Pe32PlusSample();
    const std::uint32_t dwNameTable = builder.Layout().m_rawDataOffsets.at(1) + 0x40;
    builder.PokeU32(dwNameTable + 4, 0x7FFFFFFF);  // above the name RVA's 31 bits
    builder.PokeU32(dwNameTable + 12, 0x8000FFFF); // bit 63 and more
    Load(builder);
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::ImportDescriptor), 0,
                                    static_cast<int>(ThunkSelector::OriginalFirstThunk)),
              2);
    EXPECT_EQ(Row(0), (TextRow{"0x00000640", "0x00002040", "0x7FFFFFFF00002080", "0x01A2",
                               "GetProcAddress"}));
    EXPECT_EQ(Row(1), (TextRow{"0x00000648", "0x00002048", "0x8000FFFF00000010", "-",
                               "序号 : 0x00000010 (16)"}));
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::ImportDescriptor), 0,
                                    static_cast<int>(ThunkSelector::FirstThunk)),
              2);
    EXPECT_EQ(Row(0)[4], "GetProcAddress");

    // The address table as a process copy holds it once the loader filled it:
    // 64-bit addresses in other modules, whose low bits are no RVA of this one.
    CPeBuilder filled = Pe32PlusSample();
    const std::uint32_t dwAddressTable = filled.Layout().m_rawDataOffsets.at(1) + 0x60;
    filled.PokeU32(dwAddressTable, 0x00002080).PokeU32(dwAddressTable + 4, 0x00007FF8);
    Load(filled);
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::ImportDescriptor), 0,
                                    static_cast<int>(ThunkSelector::FirstThunk)),
              2);
    EXPECT_EQ(Row(0), (TextRow{"0x00000660", "0x00002060", "0x00007FF800002080", "-", "-"}));
}

TEST_F(Pe32PlusViews, Dir64EntriesReadEightBytes) {
    Load(Pe32PlusSample());
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::RelocationBlock), 0, 0), 3);
    EXPECT_EQ(Row(0), (TextRow{"1", "DIR64(10)", "0x000020", "0x00001020", "0x00000420",
                               "0x0000000140001000"}));
    EXPECT_EQ(Row(2)[1], "ABSOLUTE(0)");
}
} // namespace
