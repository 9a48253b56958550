// lumvex-dump over the directories beyond exports, imports and relocations:
// --view and --detail reach the new kinds, and --all lists every one of them.

#include "DumpRun.h"
#include "Fixtures.h"
#include "StartupImages.h"
#include "TempFile.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

using nlohmann::json;

namespace {
// Kind 12 goes in without an index and falls back to 0; kind 10 is asked for as
// KIND:INDEX:SELECTOR, so 10:0:2 means node 0 with selector 2.
TEST(DumpStartupDirectories, ViewAndDetailReachTheNewKinds) {
    const std::string strFile = FixturePath("startup.exe");
    CDumpRun view = RunDump({strFile, "--view", "12"});
    EXPECT_EQ(view.m_nExit, 0);
    // One line of titles and six rows, one for each field of the TLS directory. AddressOfCallBacks
    // is the fourth field, hence lines[4]: three 4-byte fields come before it, which puts it at
    // 0x3000 + 0xC = 0x300C. Its value is a virtual address, and 0x00402000 less the image base
    // 0x00400000 gives the RVA 0x00002000 in the remark.
    std::vector<std::string> lines = Lines(view.m_strOut);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "0x00000E0C\t0x0000300C\tDWORD  AddressOfCallBacks\t0x00402000\t"
                        "TLS回调函数数组的地址，数组以0结尾  (虚拟地址，RVA : 0x00002000)");
    CDumpRun detail = RunDump({strFile, "--detail", "10:0:2", "--json"});
    EXPECT_EQ(detail.m_nExit, 0);
    const json list = json::parse(detail.m_strOut);
    // This has to stop the test on failure: operator[] on a const json does not check the index,
    // so rows[1] must not be read from a shorter list.
    ASSERT_EQ(list["result"], 2);
    EXPECT_EQ(list["rows"][1][4], "Multiply");
}

TEST(DumpStartupDirectories, AllListsEveryViewAndDetailOfTheNewKinds) {
    CTempFile file(BuildStartupImage(DefaultStartupSample()).Build());
    CDumpRun run = RunDump({file.Path(), "--all", "--json"});
    ASSERT_EQ(run.m_nExit, 0);
    const json all = json::parse(run.m_strOut);
    // A multiset keeps duplicates, so a list written twice fails the comparison. The order of the
    // lists is not checked here.
    std::multiset<std::pair<int, int>> views;
    for (const json& list : all["views"])
        if (list["kind"].get<int>() >= 10)
            views.insert({list["kind"].get<int>(), list["index"].get<int>()});
    // The second number is the index the list was written with. The Rich header (15) has 3 and the
    // file information (21) has 2 because these count the node's place among its siblings.
    EXPECT_EQ(views, (std::multiset<std::pair<int, int>>{{10, 0},
                                                         {10, 1},
                                                         {11, 0},
                                                         {12, 0},
                                                         {13, 0},
                                                         {13, 1},
                                                         {13, 2},
                                                         {14, 0},
                                                         {15, 3},
                                                         {21, 2}}));
    std::multiset<std::tuple<int, int, int>> details;
    for (const json& list : all["details"])
        if (list["kind"].get<int>() >= 10)
            details.insert(
                {list["kind"].get<int>(), list["index"].get<int>(), list["selector"].get<int>()});
    // Kinds 10 and 14 give two detail lists for each node listed here, with selectors 1 and 2,
    // while kind 12 gives one with selector 0: 2 * 2 + 1 + 2 = 7 entries. Kinds 11, 13, 15 and 21
    // have a view but no detail list.
    EXPECT_EQ(
        details,
        (std::multiset<std::tuple<int, int, int>>{
            {10, 0, 1}, {10, 0, 2}, {10, 1, 1}, {10, 1, 2}, {12, 0, 0}, {14, 0, 1}, {14, 0, 2}}));
}
} // namespace

namespace {
// Kinds 1 to 5, 8, 11, 12, 14, 15 and 19 are keyed by their node's position
// (the Rich header's is 3), and their list is the same for any index: the
// help says so, and --view at index 0 gives the list --all keys by the node.
TEST(DumpStartupDirectories, HelpSaysWhichKindsTakeTheirNodePosition) {
    CDumpRun help = RunDump({"--help"});
    EXPECT_THAT(help.m_strOut,
                testing::HasSubstr("Kinds 1 to 5, 8, 11, 12, 14, 15 and 19 take their node's "
                                   "position among its\n  siblings (the Rich header follows the "
                                   "section headers: 3)"));
    EXPECT_THAT(help.m_strOut, testing::Not(testing::HasSubstr("the others take 0")));
    CTempFile file(BuildStartupImage(DefaultStartupSample()).Build());
    CDumpRun run = RunDump({file.Path(), "--all", "--json"});
    ASSERT_EQ(run.m_nExit, 0);
    // The same kinds as in the help text expected above; a change to one needs the other changed
    // too.
    const std::set<int> positionKinds = {1, 2, 3, 4, 5, 8, 11, 12, 14, 15, 19};
    std::set<int> seen;
    const json all = json::parse(run.m_strOut);
    for (const json& list : all["views"]) {
        const int nKind = list["kind"].get<int>();
        if (positionKinds.count(nKind) == 0)
            continue;
        seen.insert(nKind);
        SCOPED_TRACE(nKind);
        CDumpRun atZero = RunDump({file.Path(), "--view", std::to_string(nKind) + ":0", "--json"});
        ASSERT_EQ(atZero.m_nExit, 0);
        // Only the rows are compared, because the two lists may differ in their index: kind 15 is
        // keyed 3 under --all and was asked for here with 0.
        EXPECT_EQ(json::parse(atZero.m_strOut)["rows"], list["rows"]);
        if (nKind == 15) {
            EXPECT_EQ(list["index"], 3);
        }
    }
    // Without this the loop would pass even if it had skipped every list. Kinds 1 and 15 stand for
    // the rest; the sample need not have a node of each kind in the set.
    EXPECT_TRUE(seen.count(15) == 1 && seen.count(1) == 1);
}
} // namespace
