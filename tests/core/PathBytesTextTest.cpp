#include "cmn/oxl_PathBytes.h"

#include "Fixtures.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Names as they come: GBK from an archive, UTF-8, and every kind of broken UTF-8.
const std::vector<std::string> kNames = {"lat\xE9.dll",
                                         "\xD6\xD0\xCE\xC4.exe",
                                         "中文.dll",
                                         "a\xE9\xE9"
                                         "b",
                                         "\xC3(",
                                         "\xE4\xB8",
                                         "\xE4\xB8x",
                                         "\xED\xA0\x80",
                                         "\xC0\xAF",
                                         "\xF4\x90\x80\x80",
                                         "\xFF",
                                         "\xF0\x9F\x98\x80.exe",
                                         std::string("\0a", 2),
                                         ""};

TEST(PathBytesText, EveryByteStringComesBackAsItWas) {
    for (const std::string& strName : kNames)
        EXPECT_EQ(PathTextToBytes(PathBytesToText(strName)), strName) << strName;
    for (int nByte = 0; nByte < 256; ++nByte) {
        const std::string strName(1, static_cast<char>(nByte));
        EXPECT_EQ(PathTextToBytes(PathBytesToText(strName)), strName) << nByte;
    }
    unsigned int nSeed = 4242;
    for (int i = 0; i < 2000; ++i) {
        std::string strName;
        for (int j = 0; j < 12; ++j) {
            nSeed = nSeed * 1103515245u + 12345u;
            strName.push_back(static_cast<char>(nSeed >> 16));
        }
        ASSERT_EQ(PathTextToBytes(PathBytesToText(strName)), strName) << i;
    }
}

TEST(PathBytesText, ValidUtf8IsTextAndOtherBytesShowAsReplacementCharacters) {
    EXPECT_EQ(PathBytesToText("中文.dll"), u"中文.dll");
    EXPECT_EQ(PathBytesToText("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(PathDisplayText(PathBytesToText("lat\xE9.dll")), u"lat\uFFFD.dll");
    // One replacement per byte that is no UTF-8, as the toolkit decodes too.
    EXPECT_EQ(PathDisplayText(PathBytesToText("\xE4\xB8x")), u"\uFFFD\uFFFDx");
    EXPECT_EQ(PathDisplayText(PathBytesToText("\xED\xA0\x80")), u"\uFFFD\uFFFD\uFFFD");
    // A lone surrogate typed or pasted is no escape: it is written as U+FFFD.
    EXPECT_EQ(PathTextToBytes(u"a\xD800"
                              "b"),
              "a\xEF\xBF\xBD"
              "b");
}

#ifndef _WIN32
// Windows names are UTF-16: no name holds bytes that are not UTF-8.
TEST(PathBytesText, ADisplayedPathFindsTheFileWhoseBytesItShows) {
    CTempDir dir;
    const std::string strSubDir = dir.Path() + "/\xB2\xE2\xCA\xD4"; // "测试" in GBK
    std::filesystem::create_directory(strSubDir);
    const std::string strFile = strSubDir + "/lat\xE9.dll";
    std::filesystem::copy_file(FixturePath("exports.dll"), strFile);
    const std::string strShown = PathTextToBytes(PathDisplayText(PathBytesToText(strFile)));
    ASSERT_NE(strShown, strFile);
    EXPECT_EQ(ResolveDisplayedPath(strShown), strFile);
    EXPECT_EQ(ResolveDisplayedPath(strFile), strFile);

    // Two names that show alike: neither is guessed.
    std::filesystem::copy_file(FixturePath("exports.dll"), strSubDir + "/lat\xE8.dll");
    EXPECT_EQ(ResolveDisplayedPath(strShown), strShown);
    const std::string strMissing = dir.Path() + "/gone\xEF\xBF\xBD.dll";
    EXPECT_EQ(ResolveDisplayedPath(strMissing), strMissing);
}
#endif
} // namespace
