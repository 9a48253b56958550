#include "app/IniFile.h"

#include "SettingsTestFiles.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
class IniFileTest : public testing::Test {
protected:
    // Writes Config.ini with this text and attaches it.
    void AttachText(const std::string& strText) {
        WriteTextFile(m_strFile, strText);
        // A failed ASSERT_TRUE returns from this helper only, so the calling test would run on
        // with the previous attachment.
        ASSERT_TRUE(m_iniFile.Attach(m_strFile));
    }

    // Checks on the way that the returned count and both list lengths agree, so callers need to
    // compare only the values.
    std::vector<std::string> ReadValues(const std::string& strSection) {
        std::vector<std::string> vecKeys;
        std::vector<std::string> vecValues;
        const std::int32_t nLines = m_iniFile.ReadSection(strSection, vecKeys, vecValues);
        EXPECT_EQ(nLines, static_cast<std::int32_t>(vecValues.size()));
        EXPECT_EQ(vecKeys.size(), vecValues.size());
        return vecValues;
    }

    // m_dir has to stay declared before m_strFile, whose initializer asks it for the path; members
    // are built in declaration order.
    CTempDir m_dir;
    std::string m_strFile = m_dir.FilePath("Config.ini");
    CIniFile m_iniFile;
};
} // namespace

TEST_F(IniFileTest, AttachTakesOnlyAnExistingFileAndKeepsTheOldOneOtherwise) {
    EXPECT_FALSE(m_iniFile.Attach(m_strFile));
    EXPECT_EQ(m_iniFile.GetFile(), "");

    AttachText("");
    EXPECT_EQ(m_iniFile.GetFile(), m_strFile);

    // The refusals follow a good attach on purpose: each must leave the earlier path in place,
    // which the last check reads back.
    EXPECT_FALSE(m_iniFile.Attach(m_dir.FilePath("missing.ini")));
    EXPECT_FALSE(m_iniFile.Attach(m_dir.Path())); // a directory is no settings file
    EXPECT_FALSE(m_iniFile.Attach(""));
    EXPECT_EQ(m_iniFile.GetFile(), m_strFile);
}

TEST_F(IniFileTest, ReadSectionSplitsEachLineAtTheFirstEquals) {
    // Only the first "=" splits, so "/x/b=c.dll" stays one value. A line without "=" becomes a
    // value with an empty key, and a line that starts with "=" also has an empty key but loses
    // that sign. Blanks after "=" belong to the value.
    AttachText("[Other]\n"
               "Path_1=not this one\n"
               "[FilePath]\n"
               "Path_1=/opt/a.dll\n"
               "Path_2=/x/b=c.dll\n"
               "bare line without equals\n"
               "=/starts/with/equals\n"
               "Path_5= /kept as written \n"
               "Path_6=/中文/模块.dll\n"
               "[Next]\n"
               "Path_1=not this one either\n");
    std::vector<std::string> vecKeys;
    std::vector<std::string> vecValues;
    ASSERT_EQ(m_iniFile.ReadSection("FilePath", vecKeys, vecValues), 6);
    EXPECT_EQ(vecKeys, (std::vector<std::string>{"Path_1", "Path_2", "", "", "Path_5", "Path_6"}));
    EXPECT_EQ(vecValues, (std::vector<std::string>{
                             "/opt/a.dll", "/x/b=c.dll", "bare line without equals",
                             "/starts/with/equals", " /kept as written ", "/中文/模块.dll"}));
}

TEST_F(IniFileTest, ReadSectionLineRules) {
    struct Case {
        const char* pszName;
        std::string strText;
        std::vector<std::string> vecValues;
    };
    // Each case gives the whole file text and the values expected from FilePath. The zero-byte
    // case passes the length 23 explicitly, since a plain literal would end at the zero; that line
    // is dropped whole and the next one, "/c", is still read.
    const std::vector<Case> vecCases{
        {"crlf line ends", "[FilePath]\r\nPath_1=/a\r\nPath_2=/b\r\n", {"/a", "/b"}},
        {"no line end at the end", "[FilePath]\nPath_1=/a", {"/a"}},
        {"section name in other case", "[filepath]\nPath_1=/a\n", {"/a"}},
        {"blank lines and comments", "[FilePath]\n\n; old\n   \nPath_1=/a\n\n", {"/a"}},
        {"blanks around the header", "  [ FilePath ]  \nPath_1=/a\n", {"/a"}},
        {"first of two sections of the name", "[FilePath]\nP=/a\n[FilePath]\nP=/b\n", {"/a"}},
        {"section missing", "[Information]\nProduct=Lumvex\n", {}},
        {"section empty", "[FilePath]\n[Information]\nProduct=Lumvex\n", {}},
        {"empty file", "", {}},
        {"zero byte in a line", std::string("[FilePath]\nP=/a\0b\nP=/c\n", 23), {"/c"}},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        AttachText(c.strText);
        EXPECT_EQ(ReadValues("FilePath"), c.vecValues);
    }
}

TEST_F(IniFileTest, ReadSectionEmptiesBothListsFirst) {
    AttachText("[Information]\nProduct=Lumvex\n");
    // The lists start filled, and with different lengths, so leftovers in either one would show
    // even though the section is missing.
    std::vector<std::string> vecKeys{"old"};
    std::vector<std::string> vecValues{"old", "older"};
    EXPECT_EQ(m_iniFile.ReadSection("FilePath", vecKeys, vecValues), 0);
    EXPECT_TRUE(vecKeys.empty());
    EXPECT_TRUE(vecValues.empty());
}

TEST_F(IniFileTest, LinesThatDoNotFitTheLineBufferAreSkippedWhole) {
    // "P=" plus the value, with its terminator, must fit the line buffer.
    constexpr std::size_t kLine = CIniFile::kLineBufferSize;
    static_assert(kLine > PATH_MAX, "a history line holds the longest path");
    // With kLine - 3 value characters the line takes 2 + (kLine - 3) + 1 = kLine bytes and just
    // fits; one more is too long. The kLine + 40 case has a tail beyond a full buffer, which must
    // not turn up as a line of its own. "/last" proves that reading goes on afterwards.
    for (const auto& [nLength, bFits] :
         {std::pair{kLine - 3, true}, std::pair{kLine - 2, false}, std::pair{kLine + 40, false}}) {
        SCOPED_TRACE(nLength);
        const std::string strValue(nLength, 'v');
        AttachText("[FilePath]\nP=/first\nP=" + strValue + "\nP=/last\n");
        EXPECT_EQ(ReadValues("FilePath"),
                  bFits ? (std::vector<std::string>{"/first", strValue, "/last"})
                        : (std::vector<std::string>{"/first", "/last"}));
    }
}

TEST_F(IniFileTest, SectionBufferKeepsOnlyWholeLinesThatFit) {
    // 59 lines of 99 characters take 5900 bytes with their terminators, plus 1
    // for the final terminator: a last line of 98 characters fills 6000 bytes
    // exactly.
    std::string strSection = "[FilePath]\n";
    std::vector<std::string> vecExpected;
    for (int i = 0; i < 59; ++i) {
        // 1000 + i keeps four digits for all 59 lines, so each has 2 + 4 + 93 = 99 characters, the
        // length the sum above relies on.
        const std::string strValue = std::to_string(1000 + i) + std::string(93, 'v');
        strSection += "P_" + strValue + "\n"; // "P_" shows up in no value: no "="
        vecExpected.push_back("P_" + strValue);
    }
    // A last line of 98 characters brings the total to 5900 + 99 + 1 = 6000 and is kept; 99 would
    // need 6001. In that case "P=/after" would still fit by itself, yet it is not returned: the
    // section ends at the first line without room, whereas a line too long for the line buffer is
    // merely skipped.
    for (int nLast : {98, 99, 200}) {
        SCOPED_TRACE(nLast);
        const std::string strLast(static_cast<std::size_t>(nLast), 'L');
        AttachText(strSection + strLast + "\nP=/after\n");
        std::vector<std::string> vecWanted = vecExpected;
        if (nLast == 98)
            vecWanted.push_back(strLast);
        // The line that would be cut is not restored cut, nor anything after it.
        EXPECT_EQ(ReadValues("FilePath"), vecWanted);
    }
}

TEST_F(IniFileTest, WriteStringWithoutCreateFlagOnlyReplacesExistingKeys) {
    const std::string strText = "[FilePath]\nPath_1=/old\n";
    AttachText(strText);
    // With flag 0 a missing key and a missing section both give 1, and the file stays byte for
    // byte the same.
    EXPECT_EQ(m_iniFile.WriteString("FilePath", "Path_2", "/new", 0), 1);
    EXPECT_EQ(m_iniFile.WriteString("Information", "Path_1", "/new", 0), 1);
    EXPECT_EQ(ReadTextFile(m_strFile), strText);

    // Keys match without regard to case, but the line is rewritten with the caller's spelling.
    EXPECT_EQ(m_iniFile.WriteString("FilePath", "path_1", "/new", 0), 0);
    EXPECT_EQ(ReadTextFile(m_strFile), "[FilePath]\npath_1=/new\n");
}

TEST_F(IniFileTest, WriteStringEditsInPlaceAndKeepsTheRest) {
    AttachText("; written by hand\n"
               "[Information]\n"
               "Product=Lumvex\n"
               "\n"
               "[FilePath]\n"
               "Path_1=/a\n"
               "Path_2=/b\n"
               "\n"
               "[Mine]\n"
               "kept=yes\n");
    // A replaced key keeps its position. A new key goes after the last entry of its section, ahead
    // of the blank line that separates it from the next one. "information" finds [Information]
    // without changing the header, and an unknown section is added at the end of the file.
    EXPECT_EQ(m_iniFile.WriteString("FilePath", "PATH_2", "/b2", 1), 0);
    EXPECT_EQ(m_iniFile.WriteString("FilePath", "Path_3", "/c", 1), 0);
    EXPECT_EQ(m_iniFile.WriteString("information", "Edition", "0.9.3", 1), 0);
    EXPECT_EQ(m_iniFile.WriteString("New", "k", "v", 1), 0);
    EXPECT_EQ(ReadTextFile(m_strFile), "; written by hand\n"
                                       "[Information]\n"
                                       "Product=Lumvex\n"
                                       "Edition=0.9.3\n"
                                       "\n"
                                       "[FilePath]\n"
                                       "Path_1=/a\n"
                                       "PATH_2=/b2\n"
                                       "Path_3=/c\n"
                                       "\n"
                                       "[Mine]\n"
                                       "kept=yes\n"
                                       "[New]\n"
                                       "k=v\n");
}

TEST_F(IniFileTest, WriteStringRefusesTextsThatWouldReadBackAsOtherLines) {
    const std::string strText = "[FilePath]\nPath_1=/a\n";
    AttachText(strText);
    struct Case {
        const char* pszSection;
        const char* pszKey;
        std::string strValue;
    };
    // Each text would break the line format: a line end or zero byte inside a value, "=" inside a
    // key, "]" inside a section name, or an empty name. The create flag is 1, so EINVAL can't be
    // mistaken for the refusal to create a key.
    const std::vector<Case> vecCases{
        {"FilePath", "Path_2", "/a\nPath_3=/b"},
        {"FilePath", "Path_2", "/a\r"},
        {"FilePath", "Path_2", std::string("/a\0b", 4)},
        {"FilePath", "Path=2", "/a"},
        {"FilePath", "", "/a"},
        {"File]Path", "Path_2", "/a"},
        {"", "Path_2", "/a"},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.strValue);
        EXPECT_EQ(m_iniFile.WriteString(c.pszSection, c.pszKey, c.strValue, 1), EINVAL);
    }
    EXPECT_EQ(ReadTextFile(m_strFile), strText);
}

TEST_F(IniFileTest, WriteFailuresReportTheSystemError) {
    CIniFile unattached;
    EXPECT_EQ(unattached.WriteString("FilePath", "Path_1", "/a", 1), EINVAL);

    AttachText("[FilePath]\n");
    // The directory goes away under the attached file: the new file cannot be
    // made.
    ASSERT_EQ(unlink(m_strFile.c_str()), 0);
    ASSERT_EQ(rmdir(m_dir.Path().c_str()), 0);
    EXPECT_EQ(m_iniFile.WriteString("FilePath", "Path_1", "/a", 1), ENOENT);
    EXPECT_EQ(m_iniFile.WriteAllSections(m_strFile, {{"FilePath", {{"Path_1", "/a"}}}}), ENOENT);
}

TEST_F(IniFileTest, WriteAllSectionsCreatesOrReplacesTheWholeFile) {
    const std::vector<IniSection> vecSections{
        {"Information", {{"Product", "Lumvex"}, {"Company", "Quenmark 作品"}}},
        {"FilePath", {{"Path_1", "/x/a=b.dll"}, {"Path_2", " /spaced "}}},
    };
    // The first pass creates the file; the second replaces one with other content, whose section
    // [Gone] and key Path_9 must not survive.
    for (bool bFileExists : {false, true}) {
        SCOPED_TRACE(bFileExists);
        if (bFileExists)
            WriteTextFile(m_strFile, "[Gone]\nold=1\n[FilePath]\nPath_9=/gone\n");
        // A fresh, unattached object shows that a successful WriteAllSections also attaches the
        // file it wrote, so ReadSection works without Attach.
        CIniFile iniFile;
        ASSERT_EQ(iniFile.WriteAllSections(m_strFile, vecSections), 0);
        EXPECT_EQ(iniFile.GetFile(), m_strFile);
        EXPECT_EQ(ReadTextFile(m_strFile), "[Information]\n"
                                           "Product=Lumvex\n"
                                           "Company=Quenmark 作品\n"
                                           "[FilePath]\n"
                                           "Path_1=/x/a=b.dll\n"
                                           "Path_2= /spaced \n");
        std::vector<std::string> vecKeys;
        std::vector<std::string> vecValues;
        EXPECT_EQ(iniFile.ReadSection("FilePath", vecKeys, vecValues), 2);
        EXPECT_EQ(vecValues, (std::vector<std::string>{"/x/a=b.dll", " /spaced "}));
    }
    EXPECT_EQ(DirectoryNames(m_dir.Path()), (std::vector<std::string>{"Config.ini"}));
}

TEST_F(IniFileTest, WritesThatFailHalfwayLeaveTheOldFileWhole) {
    const std::string strOld = "[Information]\nProduct=Lumvex\n[FilePath]\nPath_1=/old/a.dll\n";
    AttachText(strOld);
    const std::string strLong(400, 'n');
    {
        // The 400-character value alone exceeds the 64 bytes allowed, so both writes start and
        // then fail with EFBIG. The inner block ends the limit's lifetime before the results are
        // checked.
        CFileSizeLimit limit(64); // below the new file's size, and the old one's
        ASSERT_TRUE(limit.IsActive());
        EXPECT_EQ(m_iniFile.WriteString("FilePath", "Path_2", strLong, 1), EFBIG);
        CIniFile other;
        EXPECT_EQ(other.WriteAllSections(m_strFile, {{"FilePath", {{"Path_1", strLong}}}}), EFBIG);
        // A failed WriteAllSections must not attach the file.
        EXPECT_EQ(other.GetFile(), "");
    }
    EXPECT_EQ(ReadTextFile(m_strFile), strOld);
    // No half-written file is left beside it either.
    EXPECT_EQ(DirectoryNames(m_dir.Path()), (std::vector<std::string>{"Config.ini"}));
}

// The directory allows the rename; the file's own mode forbids the write.
TEST_F(IniFileTest, AWriteProtectedFileIsLeftAsItWas) {
    const std::string strOld = "[FilePath]\nPath_1=/old/a.dll\n";
    WriteTextFile(m_strFile, strOld);
    ASSERT_EQ(chmod(m_strFile.c_str(), 0444), 0);
    // Root opens any file for writing: the writes run as an ordinary user.
    const uid_t nUser = geteuid() == 0 ? kUnprivilegedId : geteuid();
    // The user also gets the directory, so that EACCES can come only from the file's own mode and
    // not from a directory closed to them.
    ASSERT_EQ(chown(m_dir.Path().c_str(), nUser, nUser), 0);
    ASSERT_EQ(chown(m_strFile.c_str(), nUser, nUser), 0);

    // One number has to carry the outcome back: 100 means Attach failed, 101 that the two writes
    // gave different results, and anything else is the result they share.
    const int nResult = RunAsUser(nUser, [this] {
        CIniFile iniFile;
        if (!iniFile.Attach(m_strFile))
            return 100;
        const std::int32_t nWrite = iniFile.WriteString("FilePath", "Path_2", "/b", 1);
        const std::int32_t nAll = iniFile.WriteAllSections(m_strFile, {{"FilePath", {}}});
        return nWrite == nAll ? nWrite : 101;
    });
    EXPECT_EQ(nResult, EACCES);
    EXPECT_EQ(ReadTextFile(m_strFile), strOld);
    struct stat st {};
    ASSERT_EQ(stat(m_strFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, nUser);
    EXPECT_EQ(DirectoryNames(m_dir.Path()), (std::vector<std::string>{"Config.ini"}));
}

// A file without any write bit is left alone by whoever runs the program,
// root too, who could open it for writing: Windows leaves a read-only file
// alone even for an administrator.
TEST_F(IniFileTest, AFileWithoutWriteBitsIsLeftAloneEvenForRoot) {
    const std::string strOld = "[FilePath]\nPath_1=/old/a.dll\n";
    for (mode_t nMode : {0444u, 0400u, 0555u, 0000u}) {
        SCOPED_TRACE(nMode);
        WriteTextFile(m_strFile, strOld);
        ASSERT_EQ(chmod(m_strFile.c_str(), nMode), 0);
        CIniFile iniFile;
        ASSERT_TRUE(iniFile.Attach(m_strFile));
        EXPECT_EQ(iniFile.WriteString("FilePath", "Path_2", "/b", 1), EACCES);
        EXPECT_EQ(iniFile.WriteAllSections(m_strFile, {{"FilePath", {}}}), EACCES);
        ASSERT_EQ(chmod(m_strFile.c_str(), 0600), 0);
        EXPECT_EQ(ReadTextFile(m_strFile), strOld);
        EXPECT_EQ(DirectoryNames(m_dir.Path()), (std::vector<std::string>{"Config.ini"}));
        ASSERT_EQ(unlink(m_strFile.c_str()), 0);
    }
    // One write bit, anyone's, is enough for the owner to rewrite the file.
    WriteTextFile(m_strFile, strOld);
    ASSERT_EQ(chmod(m_strFile.c_str(), 0604), 0);
    CIniFile iniFile;
    ASSERT_TRUE(iniFile.Attach(m_strFile));
    EXPECT_EQ(iniFile.WriteString("FilePath", "Path_2", "/b", 1), 0);
    EXPECT_EQ(ReadTextFile(m_strFile), strOld + "Path_2=/b\n");
}

TEST_F(IniFileTest, RewritingKeepsTheFilesModeAndALinkToIt) {
    const std::string strTarget = m_dir.FilePath("real.ini");
    WriteTextFile(strTarget, "[FilePath]\nPath_1=/a\n");
    ASSERT_EQ(chmod(strTarget.c_str(), 0600), 0);
    // Config.ini is now a link to real.ini, so both writes below reach the file through the link.
    ASSERT_EQ(symlink(strTarget.c_str(), m_strFile.c_str()), 0);
    ASSERT_TRUE(m_iniFile.Attach(m_strFile));

    EXPECT_EQ(m_iniFile.WriteString("FilePath", "Path_2", "/b", 1), 0);
    EXPECT_EQ(m_iniFile.WriteAllSections(m_strFile, {{"FilePath", {{"Path_1", "/c"}}}}), 0);

    struct stat stLink {};
    // lstat looks at the link itself, where stat would follow it. A rename onto the link's own
    // path would have left a regular file here.
    ASSERT_EQ(lstat(m_strFile.c_str(), &stLink), 0);
    EXPECT_TRUE(S_ISLNK(stLink.st_mode));
    struct stat stTarget {};
    ASSERT_EQ(stat(strTarget.c_str(), &stTarget), 0);
    EXPECT_EQ(stTarget.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadTextFile(strTarget), "[FilePath]\nPath_1=/c\n");
}
