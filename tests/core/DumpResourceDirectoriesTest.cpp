// lumvex-dump over resources, certificates and the .NET header: --view and
// --detail reach the new kinds, and --all lists every one of them.

#include "DumpRun.h"
#include "Fixtures.h"
#include "ResourceImages.h"
#include "TempFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

using nlohmann::json;

namespace {
TEST(DumpResourceDirectories, AllListsEveryViewAndDetailOfTheNewKinds) {
    CTempFile file(BuildSignedResourceSample());
    CDumpRun run = RunDump({file.Path(), "--all", "--json"});
    ASSERT_EQ(run.m_nExit, 0);
    const json all = json::parse(run.m_strOut);
    std::map<int, int> views;
    for (const json& list : all["views"])
        if (list["kind"].get<int>() >= 16)
            ++views[list["kind"].get<int>()];
    // The root, seven types and seven names; seven languages; two records; the
    // header; the file information.
    EXPECT_EQ(views, (std::map<int, int>{{16, 15}, {17, 7}, {18, 2}, {19, 1}, {21, 1}}));
    std::map<int, int> details;
    std::string strCompany;
    for (const json& list : all["details"]) {
        if (list["kind"].get<int>() < 16)
            continue;
        ++details[list["kind"].get<int>()];
        for (const json& row : list["rows"])
            if (row[2] == "CompanyName")
                strCompany = row[3];
    }
    EXPECT_EQ(details, (std::map<int, int>{{17, 7}, {19, 1}}));
    EXPECT_EQ(strCompany, "示例");
}

TEST(DumpResourceDirectories, ViewAndDetailReachTheNewKinds) {
    const std::string strFile = FixturePath("resources.exe");
    // Node 22 is the manifest's language (the tree says so: kind 17, index 22).
    CDumpRun detail = RunDump({strFile, "--detail", "17:22", "--json"});
    EXPECT_EQ(detail.m_nExit, 0);
    const json list = json::parse(detail.m_strOut);
    ASSERT_EQ(list["result"], 5);
    EXPECT_EQ(list["rows"][4][3], "</assembly>");
    CDumpRun view = RunDump({strFile, "--view", "16:0"});
    EXPECT_EQ(view.m_nExit, 0);
    EXPECT_EQ(Lines(view.m_strOut).size(), 1u + 6 + 2 * 7);
}
} // namespace
