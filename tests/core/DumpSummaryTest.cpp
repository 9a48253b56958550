// lumvex-dump --summary over a directory of fixtures, broken images, a text
// file, a signed file and files that cannot be read: one line each, in input
// order whatever the number of jobs, with hashes as coreutils computes them.

#include "BrokenImages.h"
#include "DumpRun.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "SignedImages.h"
#include "TempFile.h"

#include "../../src/dump/SummaryPaths.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Splits a line at its tabs and keeps empty cells. getline reports no empty cell after a final
// tab, so that one is added by hand: "a\t\t" yields "a" and "" from the loop and a third cell from
// the check below. An empty line has no cells.
std::vector<std::string> Cells(const std::string& strLine) {
    std::vector<std::string> cells;
    std::string strCell;
    std::istringstream in(strLine);
    while (std::getline(in, strCell, '\t'))
        cells.push_back(strCell);
    if (!strLine.empty() && strLine.back() == '\t')
        cells.emplace_back();
    return cells;
}

// The expected hash comes from the system's own tool, not from the code under test. sha256sum
// prints the digest, then the path, so the first word is the digest. The path goes to the shell in
// single quotes and must not hold one itself.
std::string Sha256sum(const std::string& strPath) {
    std::istringstream in(CommandOutput("sha256sum '" + strPath + "'"));
    std::string strDigest;
    in >> strDigest;
    return strDigest;
}

// The number of titles in the first line of the text output, path to overlay. Cells are therefore
// numbered 0 to 18 in the checks below, and a JSON line of a loaded image has as many members.
constexpr std::size_t kColumns = 19;

// Each test runs the tool over a directory filled by SetUp. Summary() makes the run and checks
// what holds for every run; ByName() then makes its text lines available by file name.
class DumpSummaryTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* pszName : {"hello.exe", "exports.dll", "startup.exe"})
            m_dir.WriteFile(pszName, ReadFileBytes(FixturePath(pszName)));
        // The directory must exist before files are written into it. Its capital B also matters:
        // bytewise it sorts before the lower-case names beside it.
        ASSERT_EQ(::mkdir(m_dir.FilePath("Broken").c_str(), 0755), 0);
        int nBroken = 0;
        for (const CBrokenImage& image : BrokenImages()) {
            // Takes the first twelve broken images at most, so a test that looks for the others
            // must expect them to be absent.
            if (nBroken++ == 12)
                break;
            m_dir.WriteFile("Broken/" + image.m_strName + ".exe", image.Bytes());
        }
        m_dir.WriteFile("notes.txt", ByteVector{'h', 'i', '\n'});
        std::string strError;
        ASSERT_TRUE(SignImageFile(FixturePath("hello.exe"), m_dir.FilePath("signed.exe"), strError))
            << strError;
        ByteVector changed = ReadFileBytes(m_dir.FilePath("signed.exe"));
        // One flipped bit in the section data changes the digest of the image but leaves its
        // signature in place, so the file must be reported as "digest differs" and not as
        // unsigned.
        changed[SignedLayoutOf(changed).dwFirstSectionData] ^= 1;
        m_dir.WriteFile("signed-changed.exe", changed);
        // Unreadable by anyone: a link to nothing. A mode of 0 stops all but root.
        ASSERT_EQ(::symlink("/nonexistent/lumvex", m_dir.FilePath("dangling.exe").c_str()), 0);
        // A link back to the directory that holds it: following it would list the same files again
        // and again, so the summary must give it one line and go no further.
        ASSERT_EQ(::symlink(m_dir.Path().c_str(), m_dir.FilePath("loop").c_str()), 0);
        // Root can read a file whatever its mode, so the locked file exists only for other users.
        // The check of its line depends on the same condition.
        if (::geteuid() != 0) {
            m_dir.WriteFile("locked.exe", ReadFileBytes(FixturePath("hello.exe")));
            ASSERT_EQ(::chmod(m_dir.FilePath("locked.exe").c_str(), 0), 0);
        }
    }
    // The lines of one run, checked for their shape.
    std::vector<std::string> Summary(std::vector<std::string> vecArgs) {
        vecArgs.insert(vecArgs.begin(), "--summary");
        CDumpRun run = RunDump(vecArgs);
        // A file that is no image or cannot be read does not change the exit status: the directory
        // holds both, and the run must still end with 0.
        EXPECT_EQ(run.m_nExit, 0) << run.m_strErr;
        EXPECT_EQ(run.m_strErr, "") << "no progress line without a terminal";
        return Lines(run.m_strOut);
    }
    std::map<std::string, std::vector<std::string>> ByName(const std::vector<std::string>& lines) {
        std::map<std::string, std::vector<std::string>> rows;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<std::string> cells = Cells(lines[i]);
            rows[cells.at(0).substr(m_dir.Path().size() + 1)] = cells;
        }
        return rows;
    }

    // gtest builds a new fixture object for each test, so every test has a directory of its own.
    CTempDir m_dir;
};

TEST_F(DumpSummaryTest, OneLinePerFileInBytewiseOrderWithItsFacts) {
    const std::vector<std::string> lines = Summary({"--jobs", "3", m_dir.Path()});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "path\tload\tsize\tsha256\tmd5\tmachine\tformat\ttimestamp\tsubsystem\t"
                        "type\tsections\tdlls\tfunctions\texports\timphash\tsignature\tsigner\t"
                        "max_entropy\toverlay");
    std::vector<std::string> names;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(Cells(lines[i]).size(), kColumns) << lines[i];
        names.push_back(Cells(lines[i])[0].substr(m_dir.Path().size() + 1));
    }
    // Upper case before lower: bytewise, the directory's files in place.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Three jobs may finish in any order, yet the lines must come out sorted. std::string compares
    // bytes, so 'B' (0x42) goes before 'h' (0x68).
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.front().substr(0, 7), "Broken/");

    auto rows = ByName(lines);
    const auto& hello = rows.at("hello.exe");
    EXPECT_THAT(std::vector<std::string>(hello.begin() + 1, hello.begin() + 3),
                testing::ElementsAre("ok", "3072"));
    EXPECT_EQ(hello[3], Sha256sum(FixturePath("hello.exe")));
    // Cells 5 to 13, machine to exports; the end iterator is exclusive. The last four say: 4
    // sections, 2 DLLs, 6 functions, 0 exports.
    EXPECT_THAT(std::vector<std::string>(hello.begin() + 5, hello.begin() + 14),
                testing::ElementsAre("i386", "PE32", "2023-11-14T22:13:20Z", "windows-cui",
                                     "program", "4", "2", "6", "0"));
    EXPECT_EQ(rows.at("exports.dll")[9], "dll");
    EXPECT_EQ(rows.at("exports.dll")[13], "8");
    EXPECT_EQ(rows.at("startup.exe")[17], "5.325");
    EXPECT_EQ(rows.at("signed.exe")[15], "digest matches");
    EXPECT_EQ(rows.at("signed.exe")[16], "Lumvex Test Signer");
    EXPECT_EQ(rows.at("signed-changed.exe")[15], "digest differs");
    EXPECT_EQ(rows.at("hello.exe")[15], "none");
    // No image, or no file: the line says why, and has what there is.
    EXPECT_EQ(rows.at("notes.txt")[1], "no PE image");
    // A file without an image is still hashed, whereas one that cannot be read leaves the cell
    // empty.
    EXPECT_EQ(rows.at("notes.txt")[3], Sha256sum(m_dir.FilePath("notes.txt")));
    EXPECT_EQ(rows.at("dangling.exe")[1], "cannot be read");
    EXPECT_EQ(rows.at("dangling.exe")[3], "");
    EXPECT_EQ(rows.at("loop")[1], "a link to a directory, not followed");
    if (::geteuid() != 0) {
        EXPECT_EQ(rows.at("locked.exe")[1], "cannot be read");
    }
    for (const CBrokenImage& image : BrokenImages()) {
        // Only the images that SetUp wrote have a row; the rest are passed over.
        auto it = rows.find("Broken/" + image.m_strName + ".exe");
        if (it != rows.end()) {
            EXPECT_EQ(it->second[1], image.m_nLoad == 0 ? "ok" : "no PE image") << image.m_strName;
        }
    }
}

// The first run gives no number of jobs at all. The other two also cover both spellings of the
// option, "--jobs 8" and "--jobs=2".
TEST_F(DumpSummaryTest, SameLinesWhateverTheNumberOfJobs) {
    const std::vector<std::string> one = Summary({m_dir.Path()});
    EXPECT_EQ(Summary({"--jobs", "8", m_dir.Path()}), one);
    EXPECT_EQ(Summary({"--jobs=2", m_dir.Path()}), one);
}

TEST_F(DumpSummaryTest, ArgumentsInTheirOrderAndJsonLinesWithTheSameFacts) {
    const std::string strHello = m_dir.FilePath("hello.exe");
    const std::string strNotes = m_dir.FilePath("notes.txt");
    const std::vector<std::string> lines =
        Summary({"--json", "--jobs", "2", strNotes, m_dir.FilePath("Broken"), strHello});
    // JSON lines have no title line, so the first line is already a file. Three lines mean that
    // the directory gave at least one between the two named files.
    ASSERT_GE(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines.front());
    const auto last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(first["path"], strNotes);
    EXPECT_EQ(first["load"], "no PE image");
    // Facts that do not exist are left out of the JSON, while the text output keeps an empty cell
    // to hold its 19 columns.
    EXPECT_FALSE(first.contains("imphash"));
    EXPECT_EQ(last["path"], strHello);
    EXPECT_EQ(last["sha256"], Sha256sum(strHello));
    EXPECT_EQ(last["sections"], 4);
    EXPECT_EQ(last["signature"], "none");
    EXPECT_EQ(last["max_entropy"], 2.359);
    std::vector<std::string> keys;
    for (auto it = last.begin(); it != last.end(); ++it)
        keys.push_back(it.key());
    // hello.exe has no signature and still carries every member.
    EXPECT_EQ(keys.size(), kColumns);
    // The lines between the first and the last must all come from the directory: rfind with
    // position 0 matches only at the start, which makes it a prefix test. Writing i + 1 < size()
    // avoids a subtraction that could wrap below zero.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(lines[i])["path"].get<std::string>().rfind(
                      m_dir.FilePath("Broken"), 0),
                  0u);
}

TEST_F(DumpSummaryTest, StandardInputGivesPathsOneALine) {
    // A temporary file stands in for standard input, so the path reader is tested without a
    // process. The deleter closes the stream, and the file goes with it.
    std::unique_ptr<FILE, int (*)(FILE*)> pStdin(std::tmpfile(), std::fclose);
    const std::string strHello = m_dir.FilePath("hello.exe");
    const std::string strNotes = m_dir.FilePath("notes.txt");
    // Three things a list of paths may hold: an empty line, which is skipped; a line ending in
    // "\r\n", whose "\r" is dropped; and a last line without a line end, which still counts.
    std::fputs((strNotes + "\n\n" + strHello + "\r\n/nonexistent/x").c_str(), pStdin.get());
    // A stream must be repositioned between writing and reading, and the reading has to start at
    // the first byte.
    std::rewind(pStdin.get());
    CSummaryPaths paths({strHello, "-", strNotes}, pStdin.get());
    std::vector<std::string> order, reasons;
    while (auto path = paths.Next()) {
        order.push_back(path->strPath);
        reasons.push_back(path->strWhyNot);
    }
    // The paths read from the input take the place of "-" among the arguments: one before, three
    // from the input, one after. Repeated paths are kept, and a missing file stays in the list
    // with its reason.
    EXPECT_EQ(order,
              (std::vector<std::string>{strHello, strNotes, strHello, "/nonexistent/x", strNotes}));
    EXPECT_EQ(reasons, (std::vector<std::string>{"", "", "", "cannot be read", ""}));
}

TEST(DumpSummaryOptions, RefusedWithoutPathsOrWithAnImageOrBadJobs) {
    const std::string strFile = FixturePath("hello.exe");
    // The file itself is good, so only the arguments can cause the refusal. The last case shows
    // that several paths need --summary.
    ExpectUsageErrors({{"--summary"},
                       {"--summary", "--memory", "1:0x1000:0x1000"},
                       {"--summary", "--jobs", "0", strFile},
                       {"--summary", "--jobs", "x", strFile},
                       {"--summary", "--all", strFile},
                       {strFile, strFile}});
}
} // namespace
