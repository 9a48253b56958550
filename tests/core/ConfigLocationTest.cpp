#include "app/ConfigLocation.h"

#include "ChildProcess.h"
#include "SettingsTestFiles.h"
#include "TempFile.h"
#include "app/PathHistory.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user and group ids Debian gives nobody and nogroup.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// In a child: gives up root's supplementary groups, group and user for good.
bool DropToNobody() {
    return setgroups(0, nullptr) == 0 && setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

class ConfigLocationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(m_strProgramDir.c_str(), 0755), 0);
        WriteTextFile(m_strRegularFile, "not a directory");
    }

    CTempDir m_dir;
    std::string m_strProgramDir = m_dir.FilePath("bin") + "/";
    // No one, root included, can create a file below a regular file.
    std::string m_strRegularFile = m_dir.FilePath("plain");
    std::string m_strUnwritableDir = m_strRegularFile + "/bin/";
    std::string m_strConfigHome = m_dir.FilePath("config");
    std::string m_strHome = m_dir.FilePath("home");
};
} // namespace

TEST_F(ConfigLocationTest, WritableProgramDirectoryHoldsTheFile) {
    CScopedEnv configHome("XDG_CONFIG_HOME", m_strConfigHome);
    EXPECT_TRUE(IsDirectoryWritable(m_strProgramDir));
    EXPECT_EQ(ConfigFilePath(m_strProgramDir), m_strProgramDir + "Config.ini");
    // A directory given without its trailing slash still gets the file inside it.
    EXPECT_EQ(ConfigFilePath(m_dir.FilePath("bin")), m_strProgramDir + "Config.ini");
    EXPECT_EQ(PrepareConfigFilePath(m_strProgramDir), m_strProgramDir + "Config.ini");
    EXPECT_FALSE(IsDirectoryWritable(m_strConfigHome + "/")); // nothing made there
}

TEST_F(ConfigLocationTest, UnwritableProgramDirectoryUsesTheUsersConfigDirectory) {
    EXPECT_FALSE(IsDirectoryWritable(m_strUnwritableDir));
    EXPECT_FALSE(IsDirectoryWritable(m_strRegularFile + "/"));

    struct Case {
        const char* pszName;
        std::optional<std::string> configHome;
        std::string strExpectedDir;
    };
    const std::vector<Case> vecCases{
        {"XDG_CONFIG_HOME set", m_strConfigHome, m_strConfigHome + "/Lumvex/"},
        {"XDG_CONFIG_HOME unset", std::nullopt, m_strHome + "/.config/Lumvex/"},
        {"XDG_CONFIG_HOME relative is ignored", "relative/config", m_strHome + "/.config/Lumvex/"},
    };
    CScopedEnv home("HOME", m_strHome);
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        CScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(UserConfigDir(), c.strExpectedDir);
        EXPECT_EQ(ConfigFilePath(m_strUnwritableDir), c.strExpectedDir + "Config.ini");
    }
}

TEST_F(ConfigLocationTest, HistoryRoundTripThroughTheUsersConfigDirectory) {
    CScopedEnv configHome("XDG_CONFIG_HOME", m_strConfigHome + "/deeper");
    const std::string strUserDir = m_strConfigHome + "/deeper/Lumvex/";

    // Reading at start makes nothing and finds nothing.
    CPathHistory atStart;
    EXPECT_FALSE(atStart.Load(ConfigFilePath(m_strUnwritableDir)));
    EXPECT_FALSE(IsDirectoryWritable(strUserDir));

    CPathHistory history;
    history.Add("/b.dll");
    history.Add("/a.dll");
    const std::string strFile = PrepareConfigFilePath(m_strUnwritableDir);
    ASSERT_EQ(strFile, strUserDir + "Config.ini");
    ASSERT_EQ(history.Save(strFile), 0);
    struct stat st {};
    ASSERT_EQ(stat(strUserDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    CPathHistory restored;
    EXPECT_TRUE(restored.Load(ConfigFilePath(m_strUnwritableDir)));
    EXPECT_EQ(restored.GetPaths(), history.GetPaths());
}

// Root may write into any directory, so as root the check runs in a child
// that has become nobody; its exit code says which expectation failed.
TEST_F(ConfigLocationTest, ReadOnlyProgramDirectoryForAnOrdinaryUser) {
    enum Outcome { kAsExpected = 0, kCannotDrop, kUnreachable, kWritable, kWrongPath };
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0); // nobody must reach the directory
    // Nobody's own directory, so that only its mode keeps nobody out.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(m_strProgramDir.c_str(), kNobody, kNoGroup), 0);
    }
    ASSERT_EQ(chmod(m_strProgramDir.c_str(), 0555), 0);
    CScopedEnv configHome("XDG_CONFIG_HOME", m_strConfigHome);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && !DropToNobody())
            _exit(kCannotDrop);
        if (access(m_strProgramDir.c_str(), R_OK | X_OK) != 0)
            _exit(kUnreachable);
        if (IsDirectoryWritable(m_strProgramDir))
            _exit(kWritable);
        _exit(ConfigFilePath(m_strProgramDir) == m_strConfigHome + "/Lumvex/Config.ini"
                  ? kAsExpected
                  : kWrongPath);
    }
    ASSERT_GT(pid, 0);
    const CChildEnd end = WaitForChild(pid);
    chmod(m_strProgramDir.c_str(), 0755);
    ASSERT_TRUE(end.m_bExited) << DescribeSignal(end);
    EXPECT_EQ(end.m_nExit, kAsExpected)
        << "1: cannot become nobody, 2: directory unreachable, 3: directory writable, "
           "4: wrong configuration path";
}

TEST_F(ConfigLocationTest, CheckDecidesAndNoUserDirectoryFallsBackToTheProgramOne) {
    const auto refuseAll = [](const std::string&) { return false; };
    const auto acceptAll = [](const std::string&) { return true; };
    CScopedEnv configHome("XDG_CONFIG_HOME", m_strConfigHome);
    EXPECT_EQ(ChooseConfigDir(m_strProgramDir, acceptAll), m_strProgramDir);
    EXPECT_EQ(ChooseConfigDir(m_strProgramDir, refuseAll), m_strConfigHome + "/Lumvex/");
    // A bare program name leaves an empty directory: the current one.
    EXPECT_EQ(ConfigFilePath("", acceptAll), "Config.ini");

    CScopedEnv noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    CScopedEnv noHome("HOME", "not/absolute");
    // The password database may still know a home; without one the program's
    // stays.
    if (UserConfigDir().empty()) {
        EXPECT_EQ(ChooseConfigDir(m_strProgramDir, refuseAll), m_strProgramDir);
    }
}

TEST(ProgramDirTest, BareProgramNameMeansTheRunningFilesDirectory) {
    EXPECT_EQ(ProgramDirOf("/opt/lumvex/bin/", "/usr/local/bin/lumvex"), "/opt/lumvex/bin/");
    EXPECT_EQ(ProgramDirOf("./", "/home/u/lumvex/lumvex"), "./");
    // Started through PATH as "lumvex": where the file was found, not the current directory.
    EXPECT_EQ(ProgramDirOf("", "/usr/local/bin/lumvex"), "/usr/local/bin/");
    EXPECT_EQ(ProgramDirOf("", ""), "");
    EXPECT_EQ(RunningProgramDir("/given/"), "/given/");
    // The running file is this test program.
    EXPECT_EQ(access((RunningProgramDir("") + "lumvex_core_tests").c_str(), X_OK), 0);
}
