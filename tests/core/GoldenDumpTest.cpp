// lumvex-dump --all and --all --json of every fixture against the outputs
// committed in tests/golden/, byte for byte: a change of any text anywhere in
// the tree, the views or the detail lists shows here.

#include "DumpRun.h"
#include "Fixtures.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
struct GoldenCase {
    std::string m_strFixture;
    bool m_bJson;
};

std::vector<GoldenCase> AllGoldenCases() {
    std::vector<GoldenCase> cases;
    std::vector<std::string> vecFiles;
    for (const CFixtureFacts& facts : AllFixtureFacts())
        vecFiles.push_back(facts.m_strFile);
    // Their facts are checked against pefile's listings, not kept in AllFixtureFacts.
    vecFiles.push_back("startup.exe");
    vecFiles.push_back("resources.exe");
    // PE32+, checked against pefile's listings in Pe32PlusPefileTest.cpp.
    vecFiles.push_back("exports64.dll");
    vecFiles.push_back("pe64.exe");
    // hello.exe signed (signature/make-signed.sh): its signer's texts.
    vecFiles.push_back("signed.exe");
    for (const std::string& strFile : vecFiles) {
        cases.push_back({strFile, false});
        cases.push_back({strFile, true});
    }
    return cases;
}

std::string GoldenPath(const GoldenCase& c) {
    return std::string(LUMVEX_GOLDEN_DIR) + "/" + c.m_strFixture +
           (c.m_bJson ? ".all.json" : ".all.txt");
}

// The first line where the two differ, both ways, 1-based; a whole dump in a
// failure message would bury it.
std::string FirstDifference(const std::string& strExpected, const std::string& strActual) {
    const std::vector<std::string> vecExpected = Lines(strExpected);
    const std::vector<std::string> vecActual = Lines(strActual);
    std::size_t nLine = 0;
    while (nLine < vecExpected.size() && nLine < vecActual.size() &&
           vecExpected[nLine] == vecActual[nLine])
        ++nLine;
    auto lineOf = [nLine](const std::vector<std::string>& vecLines) {
        return nLine < vecLines.size() ? vecLines[nLine] : std::string("(end of output)");
    };
    return "line " + std::to_string(nLine + 1) + "\n  golden: " + lineOf(vecExpected) +
           "\n  now:    " + lineOf(vecActual);
}

class GoldenDump : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenDump, OutputIsTheCommittedOne) {
    const GoldenCase& c = GetParam();
    std::ifstream in(GoldenPath(c), std::ios::binary);
    ASSERT_TRUE(in.is_open()) << "no golden output " << GoldenPath(c)
                              << "; tests/golden/README.md says how to write it";
    const std::string strGolden{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    // Run where the fixtures are, so the JSON's "file" is the bare name, and
    // in the time zone the golden outputs' time stamps were written in.
    CProgramCall call;
    call.m_vecArgs = {c.m_strFixture, "--all"};
    if (c.m_bJson)
        call.m_vecArgs.push_back("--json");
    call.m_strWorkDir = LUMVEX_FIXTURE_DIR;
    call.m_vecEnv = {"TZ=Asia/Shanghai"};
    const CDumpRun run = RunDumpWith(call);
    ASSERT_EQ(run.m_nExit, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strErr, "");

    EXPECT_TRUE(run.m_strOut == strGolden)
        << FirstDifference(strGolden, run.m_strOut)
        << "\nIf the change is meant: cmake --build build --target lumvex_golden";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenDump, testing::ValuesIn(AllGoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& paramInfo) {
                             return TestName(paramInfo.param.m_strFixture) +
                                    (paramInfo.param.m_bJson ? "_Json" : "_Text");
                         });
} // namespace
