// startup.exe, built by Debian's mingw: its TLS callbacks, its delay-loaded
// DLL and its CodeView entry as the viewer shows them, against what
// python3-pefile and objdump -p read from the same file (listings in
// tests/fixtures/pefile/startup.exe.txt and tests/fixtures/objdump/).

#include "DirectoryViewTesting.h"

#include "views/DetailSelector.h"
#include "views/ListRequests.h"
#include "views/PeTreeContent.h"

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t kImageBase = 0x00400000;
// .text at 0x1000 from file offset 0x400, .data at 0x2000 from 0xC00,
// .rdata at 0x3000 from 0xE00, .buildid at 0x4000 from 0x1000, .idata at
// 0x7000 from 0x1400.
constexpr std::uint32_t kTlsRva = 0x3000;
constexpr std::uint32_t kCallbacksRva = 0x2000;
constexpr std::uint32_t kDelayDescriptorRva = 0x1700;
constexpr std::uint32_t kDebugEntryRva = 0x4000;
constexpr std::uint32_t kCodeViewRva = 0x401C;

class StartupFixture : public CDirectoryViewTest {
protected:
    void SetUp() override {
        CDirectoryViewTest::SetUp();
        LoadFixture("startup.exe");
    }
};

TEST_F(StartupFixture, TreeHasTheDebugTlsAndDelayImportGroups) {
    CPeTreeContent tree;
    BuildTree(tree, m_list.GetImage());
    const PeTreeNode* pDetails = tree.Root()->ChildAt(1);
    ASSERT_NE(pDetails, nullptr);
    std::vector<std::string> groups;
    for (int i = 0; i < pDetails->ChildCount(); ++i)
        groups.push_back(pDetails->ChildAt(i)->strText);
    EXPECT_EQ(groups,
              (std::vector<std::string>{"导入表", "重定位表", "调试数据", "TLS表", "延迟导入表"}));
    EXPECT_EQ(pDetails->ChildAt(2)->ChildAt(0)->strText, "CODEVIEW");
    EXPECT_EQ(pDetails->ChildAt(4)->ChildAt(0)->strText, "exports.dll");
    // mingw writes no Rich signature: "头部" keeps its three children.
    EXPECT_EQ(tree.Root()->ChildAt(0)->ChildCount(), 3);
}

TEST_F(StartupFixture, TlsDirectoryAndCallbacksAsPefileReadsThem) {
    ASSERT_EQ(m_list.ShowView(static_cast<int>(NodeKind::TlsDirectory), 0), 6);
    EXPECT_EQ(Column(0)[0], Hex8(0xE00));
    EXPECT_EQ(Column(1)[0], Hex8(kTlsRva));
    EXPECT_EQ(Column(3),
              (std::vector<std::string>{Hex8(0x0040200C), Hex8(0x00406004), Hex8(0x00406008),
                                        Hex8(0x00402000), Hex8(0), Hex8(0)}));
    ASSERT_EQ(m_list.ShowDetailList(static_cast<int>(NodeKind::TlsDirectory), 0, 0), 2);
    EXPECT_EQ(Table(), (TextTable{{Hex8(0xC00), Hex8(kCallbacksRva), Hex8(kImageBase + 0x1000),
                                   Hex8(0x1000), ".text"},
                                  {Hex8(0xC04), Hex8(kCallbacksRva + 4), Hex8(kImageBase + 0x1020),
                                   Hex8(0x1020), ".text"}}));
}

TEST_F(StartupFixture, DelayLoadedDllAsPefileReadsIt) {
    const int nKind = static_cast<int>(NodeKind::DelayImportDescriptor);
    ASSERT_EQ(m_list.ShowView(nKind, 0), 8);
    EXPECT_EQ(Column(0)[0], Hex8(0xB00));
    EXPECT_EQ(Column(1)[0], Hex8(kDelayDescriptorRva));
    EXPECT_EQ(Column(3),
              (std::vector<std::string>{Hex8(1), Hex8(0x714C), Hex8(0x2014), Hex8(0x7084),
                                        Hex8(0x7050), Hex8(0), Hex8(0), Hex8(0)}));
    EXPECT_EQ(Row(1)[4], "延迟导入DLL名字地址  (Name: exports.dll)");
    // The address table points at the helper's stubs; the names come from the name table.
    ASSERT_EQ(m_list.ShowDetailList(nKind, 0, static_cast<int>(ThunkSelector::FirstThunk)), 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{Hex8(0x7084), Hex8(0x7088)}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{Hex8(0x1484), Hex8(0x1488)}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"0x0001", "0x0002"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Add", "Multiply"}));
    ASSERT_EQ(m_list.ShowDetailList(nKind, 0, static_cast<int>(ThunkSelector::OriginalFirstThunk)),
              2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{Hex8(0x7050), Hex8(0x7054)}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"Add", "Multiply"}));
}

TEST_F(StartupFixture, CodeViewEntryAsObjdumpAndPefileReadIt) {
    ASSERT_EQ(m_list.ShowView(static_cast<int>(NodeKind::DebugDirectory), 0), 12);
    EXPECT_EQ(Column(0)[0], Hex8(0x1000));
    EXPECT_EQ(Column(1)[0], Hex8(kDebugEntryRva));
    // Type, SizeOfData, AddressOfRawData, PointerToRawData.
    const std::vector<std::string> values = Column(3);
    EXPECT_EQ(std::vector<std::string>(values.begin() + 4, values.begin() + 8),
              (std::vector<std::string>{Hex8(2), Hex8(0x24), Hex8(kCodeViewRva), Hex8(0x101C)}));
    EXPECT_EQ(Row(8)[1], Hex8(kCodeViewRva));
    EXPECT_EQ(Row(8)[4], "CodeView签名  (RSDS)");
    EXPECT_EQ(Row(9)[4], "PDB文件的GUID  ({F8B89471-1405-5D19-02B8-F72B53FD587E})");
    EXPECT_EQ(Row(10)[3], Hex8(1));
    EXPECT_EQ(Row(11)[3], "startup.pdb");
}

TEST_F(StartupFixture, EveryListOfTheFileIsReachedByTheRequests) {
    CPeTreeContent tree;
    BuildTree(tree, m_list.GetImage());
    int nNewViews = 0;
    for (const CListRequest& request : ViewRequests(tree))
        nNewViews += request.nKind >= 10 ? 1 : 0;
    int nNewDetails = 0;
    for (const CListRequest& request : DetailRequests(tree))
        nNewDetails += request.nKind >= 10 ? 1 : 0;
    // The delay-loaded DLL, the TLS directory, the debug entry, the file information.
    EXPECT_EQ(nNewViews, 4);
    EXPECT_EQ(nNewDetails, 3); // both tables of the DLL, the callbacks
}
} // namespace
