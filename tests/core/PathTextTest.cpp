// Splitting paths into directory and file name, as the settings place, the
// module lists and the atomic replace all do.

#include "cmn/oxl_PathText.h"

#include <gtest/gtest.h>

namespace {
struct PathCase {
    const char* m_pszName;
    const char* m_pszPath;
    const char* m_pszDirectory;
    const char* m_pszFile;
};

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

// The directory keeps its separator, so directory and file name joined give the path again: "/"
// and the name for a file in the root. Without a separator the directory is empty and the whole
// text is the name.
TEST_P(PathTextTest, SplitsAtTheLastSeparator) {
    const PathCase& c = GetParam();
    EXPECT_EQ(DirectoryPartOf(c.m_pszPath), c.m_pszDirectory);
    EXPECT_EQ(FileNameOfPath(c.m_pszPath), c.m_pszFile);
}

// A backslash separates only on Windows; elsewhere it is an ordinary character of a file name, so
// the cases differ by platform.
const PathCase kPathCases[] = {
    {"Absolute", "/opt/lumvex/bin/lumvex", "/opt/lumvex/bin/", "lumvex"},
    {"Relative", "./lumvex", "./", "lumvex"},
    {"BareName", "lumvex", "", "lumvex"},
    {"Root", "/lumvex", "/", "lumvex"},
    {"TrailingSeparator", "/opt/lumvex/", "/opt/lumvex/", ""},
    {"Empty", "", "", ""},
    {"ChineseName", "/tmp/样本/程序.exe", "/tmp/样本/", "程序.exe"},
#ifdef _WIN32
    {"WindowsPath", "C:\\Program Files\\Lumvex\\lumvex.exe", "C:\\Program Files\\Lumvex\\",
     "lumvex.exe"},
    {"MixedSeparators", "C:/a\\b/c.dll", "C:/a\\b/", "c.dll"},
#else
    {"BackslashIsPartOfAName", "/tmp/a\\b.exe", "/tmp/", "a\\b.exe"},
#endif
};

// Paths hold characters GoogleTest refuses in test names, hence the separate name in each case.
std::string PathCaseName(const ::testing::TestParamInfo<PathCase>& caseInfo) {
    return caseInfo.param.m_pszName;
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTextTest, ::testing::ValuesIn(kPathCases), PathCaseName);
} // namespace
