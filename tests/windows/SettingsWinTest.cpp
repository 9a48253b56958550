// Config.ini's place and its atomic replace on Windows, with names no code
// page but UTF-16 holds, and the arguments of a child in UTF-8.

#include "DumpRun.h"
#include "Fixtures.h"
#include "TempFile.h"

#include "app/ConfigLocation.h"
#include "app/PathHistory.h"
#include "cmn/platform/AtomicFile.h"
#include "cmn/platform/ConfigPlace.h"
#include "cmn/platform/WideText_win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace {
using ::testing::EndsWith;
using ::testing::StartsWith;

// On Windows a path built straight from a char string is read in the ANSI code page, which would
// garble the Chinese names; going through UTF-16 keeps them.
std::filesystem::path WidePath(const std::string& strUtf8) {
    return std::filesystem::path(WideFromUtf8(strUtf8));
}

// The names in a directory, in UTF-8.
std::vector<std::string> NamesIn(const std::string& strDir) {
    // The iterator leaves out "." and "..", and its order is unspecified, so a comparison with
    // several names would need sorting first.
    std::vector<std::string> vecNames;
    for (const auto& entry : std::filesystem::directory_iterator(WidePath(strDir)))
        vecNames.push_back(Utf8FromWide(entry.path().filename().wstring()));
    return vecNames;
}

class SettingsWinTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(WidePath(m_strDir)); }

    CTempDir m_tempDir;
    // Members are initialised in the order they are declared, so m_tempDir has to stay above
    // m_strDir, and m_strDir above m_strFile.
    const std::string m_strDir = m_tempDir.FilePath("设置 目录");
    const std::string m_strFile = m_strDir + "\\Config.ini";
};

TEST_F(SettingsWinTest, ReplaceWritesTheWholeFileAndLeavesNothingBeside) {
    ASSERT_EQ(ReplaceFileContents(m_strFile, "[A]\r\nx=1\r\n"), 0);
    // Shorter than the first text, 5 bytes against 10: writing over the old file without
    // truncating it would leave "x=1" behind.
    ASSERT_EQ(ReplaceFileContents(m_strFile, "[B]\r\n"), 0);
    std::string strText;
    ASSERT_EQ(ReadWholeFile(m_strFile, strText), 0);
    EXPECT_EQ(strText, "[B]\r\n");
    EXPECT_EQ(NamesIn(m_strDir), std::vector<std::string>{"Config.ini"});
    EXPECT_TRUE(IsExistingFile(m_strFile));
    EXPECT_FALSE(IsExistingFile(m_strDir));
}

TEST_F(SettingsWinTest, FailuresGiveErrnoAndChangeNothing) {
    const std::string strMissing = m_strDir + "\\无\\Config.ini";
    EXPECT_EQ(ReplaceFileContents(strMissing, "x"), ENOENT);
    // Filled beforehand to show that a failed read empties the string instead of leaving the old
    // text.
    std::string strText = "old";
    EXPECT_EQ(ReadWholeFile(strMissing, strText), ENOENT);
    EXPECT_EQ(strText, "");
    // The failed replace neither created the missing directory nor left a temporary file here.
    EXPECT_TRUE(NamesIn(m_strDir).empty());
}

TEST_F(SettingsWinTest, ReadOnlyFileIsLeftAsItWas) {
    ASSERT_EQ(ReplaceFileContents(m_strFile, "[A]\r\n"), 0);
    const std::wstring strWide = WideFromUtf8(m_strFile);
    ASSERT_TRUE(SetFileAttributesW(strWide.c_str(), FILE_ATTRIBUTE_READONLY));
    // Probes whether the attribute really stops writing for this user. OPEN_EXISTING neither
    // creates nor truncates, so the contents stay as they were.
    HANDLE hWrite = CreateFileW(strWide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hWrite != INVALID_HANDLE_VALUE) {
        // Wine keeps the attribute as the file's mode, which root may write anyway.
        CloseHandle(hWrite);
        // GTEST_SKIP returns at once, so the handle is closed and the attribute cleared before it.
        // Windows refuses to delete a file that is still read-only.
        SetFileAttributesW(strWide.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user may write read-only files";
    }
    EXPECT_EQ(ReplaceFileContents(m_strFile, "[B]\r\n"), EACCES);
    std::string strText;
    ASSERT_EQ(ReadWholeFile(m_strFile, strText), 0);
    EXPECT_EQ(strText, "[A]\r\n");
    // A replace that fails must not leave its temporary file either.
    EXPECT_EQ(NamesIn(m_strDir), std::vector<std::string>{"Config.ini"});
    SetFileAttributesW(strWide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SettingsWinTest, PathHistoryRoundTripsChinesePaths) {
    CPathHistory history;
    ASSERT_TRUE(history.Add("C:\\样本\\程序.exe"));
    ASSERT_TRUE(history.Add("D:\\a b\\c.dll"));
    ASSERT_EQ(history.Save(m_strFile), 0);
    CPathHistory loaded;
    ASSERT_TRUE(loaded.Load(m_strFile));
    EXPECT_EQ(loaded.GetPaths(), history.GetPaths());
}

// Windows' own profile files end their lines with CR LF; one written with LF
// alone still reads.
TEST_F(SettingsWinTest, ConfigIsWrittenWithCrLfAndReadWithEither) {
    CPathHistory history;
    ASSERT_TRUE(history.Add("C:\\a\\b.dll"));
    ASSERT_EQ(history.Save(m_strFile), 0);
    std::string strText;
    ASSERT_EQ(ReadWholeFile(m_strFile, strText), 0);
    ASSERT_THAT(strText, EndsWith("Path_1=C:\\a\\b.dll\r\n"));
    for (std::size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\n') {
            EXPECT_TRUE(i > 0 && strText[i - 1] == '\r') << "bare LF at " << i;
        }
    }

    ASSERT_EQ(ReplaceFileContents(m_strFile, "[FilePath]\nPath_1=C:\\x.dll\nPath_2=D:\\y.exe\n"),
              0);
    CPathHistory loaded;
    ASSERT_TRUE(loaded.Load(m_strFile));
    EXPECT_EQ(loaded.GetPaths(), (std::vector<std::string>{"C:\\x.dll", "D:\\y.exe"}));
}

TEST_F(SettingsWinTest, ConfigGoesBesideTheProgramOrUnderAppData) {
    EXPECT_TRUE(IsDirectoryWritable(m_strDir));
    EXPECT_FALSE(IsDirectoryWritable(m_strDir + "\\无"));
    // The directory already ends in a backslash here, and the result must not have two.
    EXPECT_EQ(ConfigFilePath(m_strDir + "\\"), m_strDir + "\\Config.ini");
    const std::string strRoot = UserSettingsRoot();
    ASSERT_FALSE(strRoot.empty());
    // Passed as the writability check, so the fallback is reached without needing a directory that
    // really is read-only.
    const auto never = [](const std::string&) { return false; };
    EXPECT_EQ(ConfigFilePath(m_strDir, never), strRoot + "\\Lumvex\\Config.ini");
    EXPECT_THAT(RunningProgramPath(), EndsWith("lumvex_core_tests.exe"));
    // An empty argument falls back to the running program's own path, cut after its last
    // backslash: "C:\b\t.exe" gives "C:\b\".
    EXPECT_EQ(RunningProgramDir(""),
              RunningProgramPath().substr(0, RunningProgramPath().rfind('\\') + 1));
}

TEST_F(SettingsWinTest, DumpToolTakesAChinesePathFromItsCommandLine) {
    // Both the directory and the file name hold a space besides the Chinese characters, so the
    // argument must survive quoting as well as conversion.
    const std::string strCopy = m_strDir + "\\样本 程序.exe";
    std::filesystem::copy_file(WidePath(FixturePath("hello.exe")), WidePath(strCopy));
    CDumpRun run = RunDump({strCopy, "--all", "--json"});
    EXPECT_EQ(run.m_nExit, 0) << run.m_strErr;
    // With exceptions turned off, bad JSON gives a discarded value, which the next line reports as
    // a plain test failure.
    const nlohmann::json value = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(value.is_discarded());
    // The path has to come back as the same UTF-8 bytes, which covers the child's arguments and
    // its output together.
    EXPECT_EQ(value["file"], strCopy);
    EXPECT_EQ(value["load"], 0);
}
} // namespace
