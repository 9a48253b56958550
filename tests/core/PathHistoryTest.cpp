#include "app/PathHistory.h"
#include "app/IniFile.h"

#include "SettingsTestFiles.h"
#include "TempFile.h"
#include "cmn/oxl_Log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
using Paths = std::vector<std::string>;

// Save puts this section first even when the history is empty. The tests compare whole files with
// it, so its text, order and line ends must match what Save writes byte for byte.
const std::string kInformation = "[Information]\n"
                                 "Product=Lumvex\n"
                                 "Edition=0.9.3\n"
                                 "Company=Quenmark 作品\n";

// A history built as the user would build it: the last path added comes first.
CPathHistory HistoryOf(const Paths& vecNewestFirst) {
    CPathHistory history;
    // Walking backwards makes the first element the last one added: for {"/c.dll", "/b.dll",
    // "/a.dll"} the calls are a, b, c. Add merges paths that differ only in ASCII case, so a
    // history with such duplicates has to be loaded from a file instead.
    for (auto it = vecNewestFirst.rbegin(); it != vecNewestFirst.rend(); ++it)
        history.Add(*it);
    return history;
}

class PathHistoryFile : public testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const std::string& strLine) { m_vecLog.push_back(strLine); });
    }
    // The sink's lambda holds a pointer to this fixture, so it has to go before the fixture does;
    // a line logged later would be pushed into a destroyed vector.
    void TearDown() override { SetLogSink(nullptr); }

    // Load's result is dropped here; tests that depend on it call Load themselves.
    Paths LoadFrom(const std::string& strText) {
        WriteTextFile(m_strFile, strText);
        CPathHistory history;
        history.Load(m_strFile);
        return history.GetPaths();
    }

    // Must stay declared before m_strFile, whose initializer asks it for the path.
    CTempDir m_dir;
    std::string m_strFile = m_dir.FilePath("Config.ini");
    std::vector<std::string> m_vecLog;
};
} // namespace

TEST(PathHistoryAdd, NewestFirstWithoutRegardToCase) {
    struct Case {
        const char* pszName;
        Paths vecBefore;
        std::string strPath;
        Paths vecAfter;
    };
    const std::vector<Case> vecCases{
        {"into an empty history", {}, "/x/a.dll", {"/x/a.dll"}},
        {"a new path goes first", {"/b", "/c"}, "/a", {"/a", "/b", "/c"}},
        {"the same path in other case moves up in the new spelling",
         {"/p/one.exe", "/x/a.dll.bak", "/X/A.DLL", "/q/two.exe"},
         "/x/a.dll",
         {"/x/a.dll", "/p/one.exe", "/x/a.dll.bak", "/q/two.exe"}},
        {"the first path again changes nothing", {"/a", "/b"}, "/a", {"/a", "/b"}},
        {"an empty path changes nothing", {"/a"}, "", {"/a"}},
        {"letters beyond ASCII stay as they are",
         {"/模块/É.dll"},
         "/模块/é.dll",
         {"/模块/é.dll", "/模块/É.dll"}},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        CPathHistory history;
        for (auto it = c.vecBefore.rbegin(); it != c.vecBefore.rend(); ++it)
            history.Add(*it);
        // The starting list is built with Add as well, so it is checked before the step under
        // test; vecAfter means nothing if the start is wrong.
        ASSERT_EQ(history.GetPaths(), c.vecBefore);
        // The result tells whether the path was accepted, not whether the list changed: adding the
        // first path again returns true and leaves the order alone.
        EXPECT_EQ(history.Add(c.strPath), !c.strPath.empty());
        EXPECT_EQ(history.GetPaths(), c.vecAfter);
    }
}

TEST_F(PathHistoryFile, FirstStartHasNoFileAndCloseWritesInformationOnly) {
    CPathHistory history;
    EXPECT_FALSE(history.Load(m_strFile));
    EXPECT_TRUE(history.GetPaths().empty());
    // Loading a missing file is silent; the " Read Ini Path" line appears only for a file that is
    // there.
    EXPECT_TRUE(m_vecLog.empty());

    EXPECT_EQ(history.Save(m_strFile), 0);
    EXPECT_EQ(ReadTextFile(m_strFile), kInformation);
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{"Ini FilePath : " + m_strFile}));
}

TEST_F(PathHistoryFile, RoundTripKeepsOrderAndRenumbersKeys) {
    // Keys are not looked at when reading: the order of the lines is the history.
    EXPECT_EQ(LoadFrom("[FilePath]\nPath_9=/c.dll\nanything=/b.dll\nPath_1=/a.dll\n"),
              (Paths{"/c.dll", "/b.dll", "/a.dll"}));

    CPathHistory history = HistoryOf({"/c.dll", "/b.dll", "/a.dll"});
    ASSERT_EQ(history.Save(m_strFile), 0);
    EXPECT_EQ(ReadTextFile(m_strFile),
              kInformation + "[FilePath]\nPath_1=/c.dll\nPath_2=/b.dll\nPath_3=/a.dll\n");

    CPathHistory restored;
    EXPECT_TRUE(restored.Load(m_strFile));
    EXPECT_EQ(restored.GetPaths(), history.GetPaths());
    // Matches "/b.dll" without regard to case, so the old entry goes, the new spelling moves to
    // the front and the keys are numbered from 1 again.
    restored.Add("/B.DLL");
    ASSERT_EQ(restored.Save(m_strFile), 0);
    EXPECT_EQ(ReadTextFile(m_strFile),
              kInformation + "[FilePath]\nPath_1=/B.DLL\nPath_2=/c.dll\nPath_3=/a.dll\n");
}

// These paths hold characters that mean something in an INI file. The third is written as
// "Path_3=/a=b;c/[d].exe", so only the first equals sign may end the key, and blanks at either end
// of a value must not be trimmed.
TEST_F(PathHistoryFile, PathsComeBackExactly) {
    const Paths vecPaths{"/tmp/带 空格/模块.dll", " /leading and trailing blanks ",
                         "/a=b;c/[d].exe", "relative.dll", ";semicolon.dll"};
    ASSERT_EQ(HistoryOf(vecPaths).Save(m_strFile), 0);
    CPathHistory restored;
    EXPECT_TRUE(restored.Load(m_strFile));
    EXPECT_EQ(restored.GetPaths(), vecPaths);
}

TEST_F(PathHistoryFile, FileWithoutHistorySectionGivesNoEntry) {
    EXPECT_TRUE(LoadFrom(kInformation).empty());
    // So nothing empty is written back to stay in the history for good.
    CPathHistory history;
    history.Load(m_strFile);
    ASSERT_EQ(history.Save(m_strFile), 0);
    EXPECT_EQ(ReadTextFile(m_strFile), kInformation);
}

TEST_F(PathHistoryFile, OnlyTheFirstDuplicateWrittenByHandGoes) {
    WriteTextFile(m_strFile, "[FilePath]\nPath_1=/b\nPath_2=/A\nPath_3=/a\n");
    CPathHistory history;
    ASSERT_TRUE(history.Load(m_strFile));
    ASSERT_EQ(history.GetPaths(), (Paths{"/b", "/A", "/a"}));
    // Loading keeps duplicates, and Add removes just the first match: "/A" goes, "/a" is put in
    // front, and the "/a" that was last stays.
    history.Add("/a");
    EXPECT_EQ(history.GetPaths(), (Paths{"/a", "/b", "/a"}));
}

TEST_F(PathHistoryFile, OddLinesOfTheSection) {
    // "Path_2=" and this make a line one longer than the line buffer holds.
    const std::string strLong(CIniFile::kLineBufferSize - 7, 'x');
    struct Case {
        const char* pszName;
        std::string strSection;
        Paths vecPaths;
    };
    // The last case shows a difference from Add: an empty value in the file becomes an entry,
    // while Add refuses an empty path.
    const std::vector<Case> vecCases{
        {"line without equals is a whole path", "/a.dll\nPath_2=/b.dll\n", {"/a.dll", "/b.dll"}},
        {"line too long for the line buffer is left out",
         "Path_1=/a.dll\nPath_2=" + strLong + "\nPath_3=/c\n",
         {"/a.dll", "/c"}},
        {"explicitly empty value stays", "Path_1=\nPath_2=/b\n", {"", "/b"}},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(LoadFrom(kInformation + "[FilePath]\n" + c.strSection), c.vecPaths);
    }
}

TEST_F(PathHistoryFile, LoadAndSaveTraces) {
    WriteTextFile(m_strFile, "[FilePath]\nPath_1=/a.dll\nPath_2=/b.dll\n");
    CPathHistory history;
    EXPECT_TRUE(history.Load(m_strFile));
    ASSERT_EQ(history.Save(m_strFile), 0);
    // The log holds the load and the save in one sequence, so this fixes the order too: the file's
    // path comes first, then one line for each entry in history order.
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{
                            " Read Ini Path : " + m_strFile,
                            "AddString : /a.dll",
                            "AddString : /b.dll",
                            "Ini FilePath : " + m_strFile,
                            "SectionName : FilePath, Key : Path_1, Value : /a.dll",
                            "SectionName : FilePath, Key : Path_2, Value : /b.dll",
                        }));
}

// The keys are traced once the file holds them: a save that writes nothing
// traces none.
TEST_F(PathHistoryFile, SaveThatWritesNothingTracesNoKeys) {
    const std::string strMissingDir = m_dir.FilePath("missing") + "/Config.ini";
    struct Case {
        const char* pszName;
        std::string strFile;
        std::function<void()> prepare;
    };
    const std::vector<Case> vecCases{
        {"a directory that is not there", strMissingDir, [] {}},
        {"a file without write bits", m_strFile,
         [this] {
             WriteTextFile(m_strFile, "[FilePath]\nPath_1=/old.dll\n");
             ASSERT_EQ(chmod(m_strFile.c_str(), 0444), 0);
         }},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        c.prepare();
        m_vecLog.clear();
        EXPECT_NE(HistoryOf({"/a.dll", "/b.dll"}).Save(c.strFile), 0);
        EXPECT_EQ(m_vecLog, (std::vector<std::string>{"Ini FilePath : " + c.strFile}));
    }
    EXPECT_EQ(ReadTextFile(m_strFile), "[FilePath]\nPath_1=/old.dll\n");
}

TEST_F(PathHistoryFile, SaveThatFailsHalfwayLeavesTheOldFileWhole) {
    ASSERT_EQ(HistoryOf({"/old/a.dll", "/old/b.dll"}).Save(m_strFile), 0);
    const std::string strOld = ReadTextFile(m_strFile);

    Paths vecMany;
    for (int i = 0; i < 50; ++i)
        vecMany.push_back("/new/path/number/" + std::to_string(i) + ".dll");
    {
        // The new file outgrows the limit halfway through its history.
        CFileSizeLimit limit(strOld.size() + 200);
        // Without an active limit the save would succeed. Each of the 50 new lines takes at least
        // 30 bytes, 1500 in all, which is far beyond the 200 bytes allowed over the old size.
        ASSERT_TRUE(limit.IsActive());
        EXPECT_EQ(HistoryOf(vecMany).Save(m_strFile), EFBIG);
    }
    EXPECT_EQ(ReadTextFile(m_strFile), strOld);
    // No partly written file may stay beside the old one after the failure.
    EXPECT_EQ(DirectoryNames(m_dir.Path()), (std::vector<std::string>{"Config.ini"}));

    CPathHistory restored;
    EXPECT_TRUE(restored.Load(m_strFile));
    EXPECT_EQ(restored.GetPaths(), (Paths{"/old/a.dll", "/old/b.dll"}));
}

TEST_F(PathHistoryFile, SaveIntoADirectoryThatIsNotThereFails) {
    // Save doesn't create the missing directory, and the error leaves nothing behind in the
    // parent.
    const std::string strFile = m_dir.FilePath("missing") + "/Config.ini";
    EXPECT_NE(HistoryOf({"/a.dll"}).Save(strFile), 0);
    EXPECT_TRUE(DirectoryNames(m_dir.Path()).empty());
}

TEST_F(PathHistoryFile, PathWithALineBreakIsNotWrittenButTheOthersAre) {
    // Written as it is, the middle path would come back as two entries, "/evil" and
    // "/injected.dll". Save leaves it out and still returns 0, so the result doesn't tell that an
    // entry was dropped.
    ASSERT_EQ(HistoryOf({"/a.dll", "/evil\nPath_9=/injected.dll", "/c.dll"}).Save(m_strFile), 0);
    CPathHistory restored;
    restored.Load(m_strFile);
    EXPECT_EQ(restored.GetPaths(), (Paths{"/a.dll", "/c.dll"}));
}
