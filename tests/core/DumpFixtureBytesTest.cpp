// lumvex-dump --all of every real fixture, as text and as JSON, byte for byte
// what it was when the digests were kept.

#include "DumpDigests.h"
#include "DumpRun.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class DumpFixtureBytes : public testing::TestWithParam<std::string> {};

TEST_P(DumpFixtureBytes, AllAsTextAndAsJsonAreUnchanged) {
    const std::string strFile = FixturePath(GetParam().c_str());
    const CDumpRun text = RunDump({strFile, "--all"});
    const CDumpRun json = RunDump({strFile, "--all", "--json"});
    ASSERT_EQ(text.m_nExit, 0) << text.m_strErr;
    ASSERT_EQ(json.m_nExit, 0) << json.m_strErr;
    ExpectKnownDumpBytes(GetParam(), text.m_strOut, JsonWithoutPath(json.m_strOut));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DumpFixtureBytes,
                         testing::Values("hello.exe", "exports.dll", "ordinal.exe", "norelocs.exe"),
                         [](const testing::TestParamInfo<std::string>& caseInfo) {
                             std::string strName;
                             for (char ch : caseInfo.param)
                                 if (ch != '.')
                                     strName += ch;
                             return strName;
                         });
} // namespace
