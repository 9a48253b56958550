// lumvex-dump.exe under Wine and the Linux lumvex-dump give the same bytes for
// --json --all on every fixture and on every broken image. Run by scripts/test
// after the Windows builds, with LUMVEX_WINDOWS_DUMP naming the .exe and
// WINEPREFIX its prefix; both tools get the same path, so "file" agrees too.

#include "AddressSpace.h"
#include "BrokenImages.h"
#include "FileBytes.h"
#include "ResourceImages.h"
#include "SignedImages.h"
#include "SignedRecords.h"
#include "TempFile.h"

#include "image/PeImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
struct CToolOutput {
    // Stays -1 when the program could not be started, and is also -1 when a signal ended it.
    int m_nExit = -1;
    std::string m_strOut;
};

std::string ReadText(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program (found through PATH) with the arguments, standard output
// caught in a file and standard error dropped.
CToolOutput Run(std::vector<std::string> vecArgv) {
    CTempDir dir;
    const std::string strOutPath = dir.FilePath("out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions take effect in the child only. A file instead of a pipe lets the parent wait
    // first and read afterwards, without a full pipe stopping a child that writes a lot.
    posix_spawn_file_actions_addopen(&actions, 1, strOutPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers lead into the strings of vecArgv, a copy owned by this call, which must not
    // change until the spawn is done. The closing null ends the argument list.
    std::vector<char*> vecPointers;
    for (std::string& strArg : vecArgv)
        vecPointers.push_back(strArg.data());
    vecPointers.push_back(nullptr);
    pid_t pid = 0;
    CToolOutput output;
    const int nSpawn =
        posix_spawnp(&pid, vecPointers[0], &actions, nullptr, vecPointers.data(), environ);
    // Released before the result is checked, so both paths free it.
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn != 0)
        return output;
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    output.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    // Read only after waitpid, when the child has ended and its output is complete.
    output.m_strOut = ReadText(strOutPath);
    return output;
}

// Null when the variable is not set. SetUp skips the test in that case, so the helpers that use
// the path run only when there is one.
const char* WindowsDump() {
    return std::getenv("LUMVEX_WINDOWS_DUMP");
}

constexpr std::uint16_t kMachineI386 = 0x014C;

bool IsWindowsDump32Bit() {
    CPeImage exe;
    if (exe.LoadFile(WindowsDump()) != 0)
        return false;
    // Machine is the first field of the file header, so the header's own offset is read. A value
    // that cannot be read becomes 0 and counts as not 32-bit, like a file that does not load.
    return exe.Reader().U16(*exe.GetFileHeader()).value_or(0) == kMachineI386;
}

// For an image the table expects to load but that does not fit the Windows tool's address space.
// The Linux output is no measure here, so the refusal itself is checked: exit code 2, load -2, and
// JSON with an empty tree and no views.
void ExpectRefusedJson(const std::string& strPath) {
    const CToolOutput windows = Run({"wine", WindowsDump(), strPath, "--json", "--all"});
    EXPECT_EQ(windows.m_nExit, 2);
    const nlohmann::json value = nlohmann::json::parse(windows.m_strOut, nullptr, false);
    // With exceptions turned off, a parse error gives a discarded value; the test stops here
    // before looking up members in it.
    ASSERT_FALSE(value.is_discarded()) << windows.m_strOut;
    EXPECT_EQ(value["file"], strPath);
    EXPECT_EQ(value["load"], -2);
    EXPECT_TRUE(value["tree"].empty());
    EXPECT_TRUE(value["views"].empty());
}

void ExpectSameJson(const std::string& strPath) {
    const CToolOutput linux = Run({LUMVEX_DUMP_EXE, strPath, "--json", "--all"});
    const CToolOutput windows = Run({"wine", WindowsDump(), strPath, "--json", "--all"});
    // Without this check, two tools that both failed to start would agree: -1 on each side and no
    // output.
    ASSERT_NE(linux.m_nExit, -1);
    EXPECT_EQ(windows.m_nExit, linux.m_nExit);
    EXPECT_FALSE(linux.m_strOut.empty());
    // Whole texts: gtest shows where they part.
    EXPECT_EQ(windows.m_strOut, linux.m_strOut);
}

class WindowsDumpAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        if (WindowsDump() == nullptr)
            GTEST_SKIP() << "LUMVEX_WINDOWS_DUMP names no lumvex-dump.exe";
    }
};

class FixtureAgreement : public WindowsDumpAgreement,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(FixtureAgreement, SameJsonAsLinux) {
    ExpectSameJson(std::string(LUMVEX_FIXTURE_DIR) + "/" + GetParam());
}

std::vector<std::string> FixtureFiles() {
    std::vector<std::string> vecNames;
    for (const auto& entry : std::filesystem::directory_iterator(LUMVEX_FIXTURE_DIR)) {
        const std::string strExtension = entry.path().extension().string();
        if (strExtension == ".exe" || strExtension == ".dll")
            vecNames.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of the tests the same from
    // run to run.
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

// gtest takes only letters, digits and underscores in a case name, so "a-b.dll" becomes "a_b_dll".
// Names must also be unique, so fixtures may not differ only in the replaced characters.
std::string FixtureCaseName(const ::testing::TestParamInfo<std::string>& caseInfo) {
    std::string strName;
    for (char ch : caseInfo.param)
        strName += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return strName;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureAgreement, ::testing::ValuesIn(FixtureFiles()),
                         FixtureCaseName);

class BrokenImageAgreement : public WindowsDumpAgreement,
                             public ::testing::WithParamInterface<CBrokenImage> {};

TEST_P(BrokenImageAgreement, SameJsonAsLinux) {
    const ByteVector& bytes = GetParam().Bytes();
    CTempFile file(bytes, ".exe");
    // Images the table expects to be refused go to the plain comparison, whatever their size.
    if (GetParam().m_nLoad == 0 && !FitsAddressSpace(bytes, IsWindowsDump32Bit()))
        ExpectRefusedJson(file.Path());
    else
        ExpectSameJson(file.Path());
}

std::string BrokenCaseName(const ::testing::TestParamInfo<CBrokenImage>& caseInfo) {
    // Used unchanged, so the table's names must themselves be unique and valid for gtest.
    return caseInfo.param.m_strName;
}

INSTANTIATE_TEST_SUITE_P(BrokenImages, BrokenImageAgreement, ::testing::ValuesIn(BrokenImages()),
                         BrokenCaseName);

// Every signed record of the seam's table in a certificate table of its own,
// broken ones too: the signer rows come from OpenSSL on one side and from
// crypt32 on the other.
class SignedRecordAgreement : public WindowsDumpAgreement,
                              public ::testing::WithParamInterface<CSignedRecord> {};

TEST_P(SignedRecordAgreement, SameJsonAsLinux) {
    const ByteVector& der = GetParam().m_der;
    ByteVector table(8);
    PutU32(table, 0, static_cast<std::uint32_t>(8 + der.size()));
    PutU16(table, 4, 0x0200);
    PutU16(table, 6, 2);
    table.insert(table.end(), der.begin(), der.end());
    CTempFile file(AppendCertificateTable(BuildResourceSampleImage(), table), ".exe");
    ExpectSameJson(file.Path());
}

TEST_F(WindowsDumpAgreement, SignedSampleSameJsonAsLinux) {
    CTempFile file(BuildSignedResourceSample(), ".exe");
    ExpectSameJson(file.Path());
}

INSTANTIATE_TEST_SUITE_P(Records, SignedRecordAgreement, ::testing::ValuesIn(SignedRecords()),
                         [](const ::testing::TestParamInfo<CSignedRecord>& caseInfo) {
                             return caseInfo.param.m_strName;
                         });
} // namespace

namespace {
// The certificate record's rows but those naming the signer, which a build
// decodes with its own means (a build without a decoder says so in one row).
// strOut gets what the tool wrote, which a failure shows: a wine that could
// not start the program says so there.
nlohmann::json VerificationRows(const char* pszRunner, const char* pszDump,
                                const std::string& strPath, std::string& strOut) {
    std::vector<std::string> vecArgs{pszRunner};
    if (pszDump != nullptr)
        vecArgs.emplace_back(pszDump);
    for (const char* pszArg : {"--view", "18:0", "--json"})
        vecArgs.emplace_back(pszArg);
    vecArgs.push_back(strPath);
    strOut = ::Run(vecArgs).m_strOut;
    const nlohmann::json list = nlohmann::json::parse(strOut, nullptr, false);
    nlohmann::json rows = nlohmann::json::array();
    if (list.is_discarded())
        return rows;
    for (const nlohmann::json& row : list["rows"]) {
        const std::string strDefinition = row[2];
        if (strDefinition.rfind("Signer.", 0) != 0 && strDefinition != "SigningTime" &&
            strDefinition != "PKCS#7")
            rows.push_back(row);
    }
    return rows;
}

// A signed file and copies changed as an attacker would: crypt32 on Windows
// and OpenSSL on Linux check the same links and give the same verification rows. Wine's
// own CMSG_CTRL_VERIFY_SIGNATURE passes the forged digest; the view must not.
TEST_F(WindowsDumpAgreement, SignaturesVerifyAlikeAndTheForgedOneIsInvalid) {
    CTempDir dir;
    std::string strError;
    const std::string strSigned = dir.FilePath("signed.exe");
    ASSERT_TRUE(SignImageFile(std::string(LUMVEX_FIXTURE_DIR) + "/hello.exe", strSigned, strError))
        << strError;
    const ByteVector signedBytes = ReadFileBytes(strSigned);
    const struct {
        const char* pszName;
        bool (*pfnChange)(ByteVector&);
        const char* pszState;
    } cases[] = {{"signed", nullptr, "digest matches"},
                 {"changed", ChangeSectionByte, "digest differs"},
                 {"attribute", ChangeSignedAttribute, "signature invalid"},
                 {"forged", ForgeDigest, "signature invalid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ByteVector bytes = signedBytes;
        ASSERT_TRUE(c.pfnChange == nullptr || c.pfnChange(bytes));
        const std::string strPath = dir.WriteFile(std::string(c.pszName) + ".exe", bytes);
        std::string strLinuxOut, strWindowsOut;
        const nlohmann::json linuxRows =
            VerificationRows(LUMVEX_DUMP_EXE, nullptr, strPath, strLinuxOut);
        EXPECT_GT(linuxRows.size(), 10u) << strLinuxOut; // the record's own, the links, the chain
        EXPECT_EQ(VerificationRows("wine", WindowsDump(), strPath, strWindowsOut), linuxRows)
            << strWindowsOut;
        const CToolOutput windows = ::Run({"wine", WindowsDump(), "--summary", "--json", strPath});
        const nlohmann::json line = nlohmann::json::parse(windows.m_strOut, nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << windows.m_strOut;
        EXPECT_EQ(line["signature"], c.pszState);
        EXPECT_EQ(line["signer"], "Lumvex Test Signer");
    }
}
} // namespace
