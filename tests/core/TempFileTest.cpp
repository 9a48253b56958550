/*
 * Pins the lifetime of scoped temporary files and directories: their content is read back while
 * the object lives, and the path is looked up again once its scope has closed.
 */
#include "TempFile.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(TempFileTest, HoldsTheBytesAndIsRemovedAfterwards) {
    // The zero and the bytes above 0x7F would expose a writer or reader that stops at a NUL or
    // treats the data as text.
    const ByteVector bytes = {'M', 'Z', 0, 0xFF, 0x80};
    std::string strPath;
    {
        CTempFile file(bytes, ".exe");
        strPath = file.Path();
        EXPECT_TRUE(strPath.ends_with(".exe"));
        EXPECT_EQ(ReadFileBytes(strPath), bytes);
    }
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

TEST(TempFileTest, TwoFilesNeverShareAPath) {
    CTempFile first(ByteVector{1});
    CTempFile second(ByteVector{2});
    EXPECT_NE(first.Path(), second.Path());
    // Read after the second file exists, so an overwrite of the first would show.
    EXPECT_EQ(ReadFileBytes(first.Path()), ByteVector{1});
}

TEST(TempDirTest, IsRemovedWithEverythingInIt) {
    std::string strDir;
    {
        CTempDir dir;
        strDir = dir.Path();
        ASSERT_TRUE(std::filesystem::is_directory(strDir));
        const std::string strFile = dir.WriteFile("Config.ini", ByteVector{'a', '\n'});
        EXPECT_EQ(strFile, dir.FilePath("Config.ini"));
        EXPECT_EQ(ReadFileBytes(strFile), (ByteVector{'a', '\n'}));
        std::filesystem::create_directory(dir.FilePath("nested"));
        // A file one level down makes a removal that is not recursive fail the last check.
        dir.WriteFile("nested/inner.bin", ByteVector(3, 0));
    }
    EXPECT_FALSE(std::filesystem::exists(strDir));
}

TEST(FileBytesTest, MissingFileIsAnError) {
    CTempDir dir;
    EXPECT_THROW(ReadFileBytes(dir.FilePath("absent")), std::system_error);
}
