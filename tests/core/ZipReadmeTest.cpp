// The README of the Windows zips tells Wine users the same font recipe as
// the project's README, so that the Chinese texts do not show as boxes.

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string ReadText(const std::string& strPath) {
    const ByteVector bytes = ReadFileBytes(strPath);
    return std::string(bytes.begin(), bytes.end());
}

// The indented lines from the one that begins with strFirst to the next
// "    done", each with its line end.
std::string IndentedBlock(const std::string& strText, const std::string& strFirst) {
    const std::size_t nStart = strText.find("\n    " + strFirst);
    if (nStart == std::string::npos)
        return {};
    const std::size_t nEnd = strText.find("\n    done\n", nStart);
    if (nEnd == std::string::npos)
        return {};
    return strText.substr(nStart + 1, nEnd + 10 - nStart - 1);
}

TEST(ZipReadme, HasTheProjectReadmesWineFontRecipe) {
    const std::string strProject = ReadText(std::string(LUMVEX_SOURCE_ROOT) + "/README.md");
    const std::string strZip =
        ReadText(std::string(LUMVEX_SOURCE_ROOT) + "/res/win32/zip-README.txt");
    const std::string strRecipe = IndentedBlock(strProject, "for font in");
    ASSERT_NE(strRecipe.find("wine reg add"), std::string::npos) << strRecipe;
    EXPECT_EQ(IndentedBlock(strZip, "for font in"), strRecipe);
    EXPECT_NE(strZip.find("\"MS Shell Dlg\" and \"宋体\""), std::string::npos);
}
} // namespace
