// The file information against independent tools run as black boxes: the
// hashes against coreutils' md5sum, sha1sum and sha256sum; the imphash, the
// section entropy and the overlay's offset against Debian's python3-pefile.

#include "image/FileInformation.h"
#include "DumpRun.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "PeBuilder.h"
#include "TempFile.h"
#include "image/WalkLimits.h"
#include "views/Formatting.h"
#include "views/PeListCtrl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {
// Ends in a slash because ReferenceFiles appends the DLL names directly. The parameterized tests
// assert that each of these files loads, so a machine without Wine's 32-bit DLLs in this place
// fails them and does not skip them.
const char kWineDlls[] = "/usr/lib/i386-linux-gnu/wine/i386-windows/";

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped, so a tool that is missing or fails shows up only as empty or short text, and the
// callers' comparisons have to catch that.
std::string RunText(const std::string& strCommand) {
    // The deleter closes the pipe and waits for the child on every way out. A null pointer from a
    // failed popen never reaches pclose, as unique_ptr skips the deleter for null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(strCommand.c_str(), "r"), ::pclose);
    std::string strOutput;
    if (!pipe)
        return strOutput;
    std::array<char, 4096> buffer;
    std::size_t cb;
    // Appending by count keeps zero bytes and needs no terminator. A count of 0, at the end of the
    // output or on an error, ends the loop.
    while ((cb = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        strOutput.append(buffer.data(), cb);
    return strOutput;
}

// The first word coreutils prints: the digest.
std::string Coreutils(const char* pszTool, const std::string& strPath) {
    // The quotes keep a path with blanks as one shell word, so the path itself must hold no single
    // quote.
    std::istringstream in(RunText(std::string(pszTool) + " '" + strPath + "'"));
    // Stays empty when the tool printed nothing, and then equals no real digest.
    std::string strDigest;
    in >> strDigest;
    return strDigest;
}

// What the Python script reported for one file. An empty strImphash also serves as the sign that
// the script did not run; the entropies are matched to the sections by index, so their order
// counts.
struct CPefileFacts {
    std::string strImphash;
    std::vector<double> entropies;
    std::string strOverlay; // "none" or the offset in decimal
};

// Reads the script's output as keywords, each followed by its value, and skips words it does not
// know. Without any output all fields stay empty, and strOverlay is then not even "none".
CPefileFacts Pefile(const std::string& strPath) {
    // The absolute path picks the system's interpreter, the one Debian's package installs its
    // module for, whatever python3 comes first in PATH.
    std::istringstream in(RunText(std::string("/usr/bin/python3 '") + LUMVEX_FIXTURE_DIR +
                                  "/pefile_file_facts.py' '" + strPath + "'"));
    CPefileFacts facts;
    std::string strWord;
    while (in >> strWord) {
        if (strWord == "imphash") {
            // Takes the rest of the line, not the next word: for a file without an imphash, >>
            // would run on to the next line and take its keyword for the hash. The rest begins
            // with the separating blank, which is erased, so " ab12" becomes "ab12".
            std::getline(in, facts.strImphash);
            if (!facts.strImphash.empty())
                facts.strImphash.erase(0, 1);
        } else if (strWord == "entropy") {
            // A value that does not parse is still pushed, as 0; the stream has failed by then, so
            // the outer loop ends.
            double d = 0;
            in >> d;
            facts.entropies.push_back(d);
        } else if (strWord == "overlay") {
            in >> facts.strOverlay;
        }
    }
    return facts;
}

// Puts the overlay into the script's own form, so that one string comparison covers both the
// offset and the case of no overlay.
std::string OverlayText(const CFileFacts& facts) {
    return facts.overlay ? std::to_string(facts.overlay->qwOffset) : "none";
}

// Six fixtures and four Wine DLLs, hence ten instances of each FileInformationFiles test. The full
// path is the test parameter, handed as it is to LoadFile and to the outside tools.
std::vector<std::string> ReferenceFiles() {
    std::vector<std::string> paths;
    for (const char* pszName : {"hello.exe", "norelocs.exe", "ordinal.exe", "resources.exe",
                                "startup.exe", "exports.dll"})
        paths.push_back(FixturePath(pszName));
    for (const char* pszName : {"ws2_32.dll", "wsock32.dll", "oleaut32.dll", "kernel32.dll"})
        paths.push_back(std::string(kWineDlls) + pszName);
    return paths;
}

// Imports by ordinal from the three DLLs whose ordinals have names, in
// several spellings, and from others whose ordinals have none.
CPeBuilder OrdinalImports() {
    // Returned before Build, so that a test can still set a directory or poke bytes behind the
    // sections.
    CPeBuilder builder;
    CSectionSpec text{".text", 0x1000};
    text.m_data = ByteVector(0x300, 0xC3);
    builder.AddSection(text);
    using F = CImportFunction;
    // The order of DLLs and functions is part of the imphash; a change here must be carried into
    // the expected text of OrdinalsNamedAndExtensionsDroppedAsPefileDoes.
    builder.AddImportSection(
        0x2000, {{"WS2_32.dll", {F::ByOrdinal(3), F::ByOrdinal(115), F::ByName("WSAGetLastError")}},
                 {"wsock32.DLL", {F::ByOrdinal(1), F::ByOrdinal(9999)}},
                 {"OleAut32.dll", {F::ByOrdinal(2), F::ByOrdinal(6)}},
                 {"mscomctl.ocx", {F::ByOrdinal(7)}},
                 {"driver.sys", {F::ByName("IoCreateDevice")}},
                 {"helper.exe", {F::ByName("Run")}},
                 {"noext", {F::ByName("Go")}}});
    return builder;
}

class FileInformationFiles : public testing::TestWithParam<std::string> {};

TEST_P(FileInformationFiles, HashesAsCoreutilsComputeThem) {
    CPeImage image;
    ASSERT_EQ(image.LoadFile(GetParam().c_str()), 0);
    auto digests = ComputeFileDigests(image);
    // Without a loaded image there are no digests, so the optional is checked before it is
    // dereferenced.
    ASSERT_TRUE(digests);
    EXPECT_EQ(digests->strMd5, Coreutils("md5sum", GetParam()));
    EXPECT_EQ(digests->strSha1, Coreutils("sha1sum", GetParam()));
    EXPECT_EQ(digests->strSha256, Coreutils("sha256sum", GetParam()));
    EXPECT_EQ(GetFileFacts(image).qwSize, ReadFileBytes(GetParam()).size());
}

TEST_P(FileInformationFiles, ImphashEntropyAndOverlayAsPefileComputesThem) {
    CPeImage image;
    ASSERT_EQ(image.LoadFile(GetParam().c_str()), 0);
    const CFileFacts facts = GetFileFacts(image);
    const CPefileFacts reference = Pefile(GetParam());
    // Stops here if the script gave nothing, so that a missing module is not reported as a wrong
    // hash. It also means that every file in ReferenceFiles must have imports to hash.
    ASSERT_FALSE(reference.strImphash.empty()) << "python3-pefile did not run";
    EXPECT_EQ(facts.strImphash, reference.strImphash);
    // Fatal on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(facts.sections.size(), reference.entropies.size());
    // The reference values went through decimal text and their sums may round differently, hence a
    // tolerance and not equality.
    for (std::size_t i = 0; i < facts.sections.size(); ++i)
        EXPECT_NEAR(facts.sections[i].dEntropy, reference.entropies[i], 1e-7) << i;
    EXPECT_EQ(OverlayText(facts), reference.strOverlay);
}

INSTANTIATE_TEST_SUITE_P(FixturesAndWineDlls, FileInformationFiles,
                         testing::ValuesIn(ReferenceFiles()));

// Checks the text before it is hashed as well as the hash: a wrong hash alone would not tell which
// name differs. Ordinal 115 of ws2_32 becomes wsastartup, while 9999 of wsock32 has no name and
// stays ord9999. The endings .dll, .ocx and .sys are dropped, but helper.exe keeps its own.
TEST(FileInformationTest, OrdinalsNamedAndExtensionsDroppedAsPefileDoes) {
    CTempFile file(OrdinalImports().Build(), ".exe");
    CPeImage image;
    ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0);
    EXPECT_EQ(ImphashText(image),
              "ws2_32.closesocket,ws2_32.wsastartup,ws2_32.wsagetlasterror,"
              "wsock32.accept,wsock32.ord9999,oleaut32.sysallocstring,oleaut32.sysfreestring,"
              "mscomctl.ord7,driver.iocreatedevice,helper.exe.run,noext.go");
    EXPECT_EQ(ComputeImphash(image), Pefile(file.Path()).strImphash);
}

TEST(FileInformationTest, OverlayStartsWhereTheSectionsEndAsPefileSays) {
    ByteVector bytes = OrdinalImports().Build();
    // Taken before the extra bytes go on: the overlay has to start exactly at the old end of the
    // file.
    const std::size_t cbImage = bytes.size();
    // Forty different values, 0xA0 to 0xC7, so a head read from a shifted offset cannot match by
    // chance.
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    CTempFile file(bytes, ".exe");
    CPeImage image;
    ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0);
    const CFileFacts facts = GetFileFacts(image);
    ASSERT_TRUE(facts.overlay);
    EXPECT_EQ(OverlayText(facts), Pefile(file.Path()).strOverlay);
    EXPECT_EQ(facts.overlay->qwOffset, cbImage);
    EXPECT_EQ(facts.overlay->qwSize, 40u);
    // Only the first 16 of the 40 bytes are kept as the head, though qwSize counts them all.
    const ByteVector head(bytes.begin() + static_cast<std::ptrdiff_t>(cbImage),
                          bytes.begin() + static_cast<std::ptrdiff_t>(cbImage + 16));
    EXPECT_EQ(facts.overlay->firstBytes, head);
}

// The certificate table the signing tools append is no overlay; the bytes
// around it are.
TEST(FileInformationTest, CertificateTableIsNoOverlay) {
    // cbBefore bytes lie between the end of the sections and the 32-byte table, cbAfter bytes
    // behind the table.
    struct CCase {
        const char* pszName;
        std::size_t cbBefore, cbAfter;
    };
    for (const CCase& c : {CCase{"table alone", 0, 0}, CCase{"after it", 0, 24},
                           CCase{"before it", 8, 0}, CCase{"around it", 8, 5}}) {
        CPeBuilder builder = OrdinalImports();
        // Read before the tail is poked in, so it is the end of the sections' data.
        const std::uint64_t qwEnd = builder.Layout().m_cbFile;
        ByteVector table(32, 0x55);
        // Directory 4 is the certificate table, the one directory whose address is a file offset
        // and not an RVA; the end of the file plus cbBefore therefore needs no conversion.
        builder.SetDataDirectory(4, static_cast<std::uint32_t>(qwEnd + c.cbBefore), 32);
        // Three different fill values, so a table byte that slipped into the overlay's head would
        // show.
        ByteVector tail(c.cbBefore, 0x11);
        tail.insert(tail.end(), table.begin(), table.end());
        tail.insert(tail.end(), c.cbAfter, 0x22);
        builder.PokeBytes(qwEnd, tail);
        CTempFile file(builder.Build(), ".exe");
        CPeImage image;
        ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0) << c.pszName;
        const CFileFacts facts = GetFileFacts(image);
        // With nothing but the table behind the sections there must be no overlay at all, and
        // nothing to dereference below.
        if (c.cbBefore + c.cbAfter == 0) {
            EXPECT_FALSE(facts.overlay) << c.pszName;
            continue;
        }
        ASSERT_TRUE(facts.overlay) << c.pszName;
        // Bytes before the table start the overlay at qwEnd; without them it starts behind the
        // table, at qwEnd + 32. The size leaves the table out: 8 before and 5 after give 13, not
        // 45.
        EXPECT_EQ(facts.overlay->qwOffset, c.cbBefore > 0 ? qwEnd : qwEnd + 32) << c.pszName;
        EXPECT_EQ(facts.overlay->qwSize, c.cbBefore + c.cbAfter) << c.pszName;
        // The expected head runs across the gap: eight 0x11 and then five 0x22 for "around it".
        // The 24 bytes of "after it" are cut to kOverlayHeadBytes.
        ByteVector head(c.cbBefore, 0x11);
        head.insert(head.end(), c.cbAfter, 0x22);
        head.resize(std::min<std::size_t>(head.size(), kOverlayHeadBytes));
        EXPECT_EQ(facts.overlay->firstBytes, head) << c.pszName;
    }
}

// An empty range gives 0, not a division by zero. One value alone has probability 1 and so 0 bits;
// 256 values of 4 each make 1024 bytes at 1/256, which is 8 bits; two equal halves give 1 bit,
// here at both ends of the table.
TEST(FileInformationTest, EntropyOfKnownHistograms) {
    std::uint64_t counts[256] = {};
    EXPECT_EQ(EntropyOfCounts(counts, 0), 0.0);
    counts[7] = 100;
    EXPECT_EQ(EntropyOfCounts(counts, 100), 0.0);
    for (auto& n : counts)
        n = 4;
    EXPECT_DOUBLE_EQ(EntropyOfCounts(counts, 1024), 8.0);
    std::uint64_t halves[256] = {};
    halves[0] = halves[255] = 50;
    EXPECT_DOUBLE_EQ(EntropyOfCounts(halves, 100), 1.0);
}

TEST(FileInformationTest, NothingLoadedGivesNothing) {
    CPeImage image;
    EXPECT_EQ(GetFileFacts(image).qwSize, 0u);
    EXPECT_FALSE(ComputeFileDigests(image));
}
} // namespace

namespace {
constexpr NodeKind kFileInformationKind = NodeKind::FileInformation;

// Finds the first row whose third column equals the definition exactly and returns all its cells.
// The result is empty when no row matches, so a caller may index it only for a row the view surely
// has.
std::vector<std::string> RowOf(const CPeListCtrl& list, const std::string& strDefinition) {
    for (int nRow = 0; nRow < list.RowCount(); ++nRow)
        if (list.CellText(nRow, 2) == strDefinition) {
            std::vector<std::string> cells;
            for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
                cells.push_back(list.CellText(nRow, nColumn));
            return cells;
        }
    return {};
}

// A section of every byte value alike (8 bits a byte), one of zeros, and an
// overlay of 20 bytes after them.
ByteVector EntropyImage() {
    CPeBuilder builder;
    CSectionSpec packed{".packed", 0x1000};
    // The cast wraps at 256, so 0x400 bytes hold each value four times.
    for (int i = 0; i < 0x400; ++i)
        packed.m_data.push_back(static_cast<std::uint8_t>(i));
    builder.AddSection(packed);
    CSectionSpec zeros{".zeros", 0x2000};
    zeros.m_data = ByteVector(0x200, 0);
    builder.AddSection(zeros);
    ByteVector bytes = builder.Build();
    for (int i = 0; i < 20; ++i)
        bytes.push_back(static_cast<std::uint8_t>(0xF0 + i % 16));
    return bytes;
}
} // namespace

TEST(FileInformationViewTest, RowsOfSizeHashesEntropyAndOverlay) {
    const ByteVector bytes = EntropyImage();
    CTempFile file(bytes, ".exe");
    CPeDocument document;
    CPeListCtrl list{document};
    ASSERT_EQ(document.Image().LoadFile(file.Path().c_str()), 0);
    ASSERT_EQ(list.ShowView(kFileInformationKind, 2),
              9); // five rows, two sections, two of the overlay
    EXPECT_EQ(RowOf(list, "FileSize")[3], FormatAddress(bytes.size()));
    EXPECT_EQ(RowOf(list, "MD5")[3], Coreutils("md5sum", file.Path()));
    EXPECT_EQ(RowOf(list, "SHA-1")[3], Coreutils("sha1sum", file.Path()));
    EXPECT_EQ(RowOf(list, "SHA-256")[3], Coreutils("sha256sum", file.Path()));
    // EntropyImage has no import section, so there is nothing to hash and the cell shows a dash.
    EXPECT_EQ(RowOf(list, "Imphash")[3], "-");
    const auto packed = RowOf(list, "Entropy[0] .packed");
    EXPECT_EQ(packed[3], "8.000");
    // The remark about 7.2 belongs to sections at or above that entropy: 8.000 gets it, 0.000 must
    // not.
    EXPECT_THAT(packed[4], testing::HasSubstr("不低于 7.2，很可能是压缩或加密的数据"));
    const auto zeros = RowOf(list, "Entropy[1] .zeros");
    EXPECT_EQ(zeros[3], "0.000");
    EXPECT_THAT(zeros[4], testing::Not(testing::HasSubstr("7.2")));
    const std::size_t cbImage = bytes.size() - 20;
    EXPECT_THAT(RowOf(list, "Overlay"),
                testing::ElementsAre(FormatAddress(cbImage), "-", "Overlay", "0x00000014",
                                     testing::HasSubstr("20 字节")));
    // Sixteen of the overlay's 20 bytes, F0 to FF; the blank at the end comes from FormatBytes,
    // which writes one after each byte.
    EXPECT_EQ(RowOf(list, "Overlay.FirstBytes")[3],
              "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ");
}

// The hashes read every byte: --all leaves them out and says so, --hashes
// and --view of the node compute them.
TEST(FileInformationViewTest, DumpComputesHashesOnlyWhenAsked) {
    const std::string strFile = FixturePath("hello.exe");
    // Used both as text that must be missing and as text that must be there. An empty digest would
    // be found in any output, so a sha256sum that did not run fails the first of these checks.
    const std::string strSha256 = Coreutils("sha256sum", strFile);
    CDumpRun all = RunDump({strFile, "--all"});
    EXPECT_EQ(all.m_nExit, 0);
    // The row stays in the dump with a dash for its value, so a reader sees that the hash was left
    // out.
    EXPECT_THAT(all.m_strOut, testing::HasSubstr("-\t-\tSHA-256\t-\t未计算"));
    EXPECT_THAT(all.m_strOut, testing::Not(testing::HasSubstr(strSha256)));
    CDumpRun hashes = RunDump({strFile, "--all", "--hashes"});
    EXPECT_THAT(hashes.m_strOut,
                testing::HasSubstr("-\t-\tSHA-256\t" + strSha256 + "\t文件的散列"));
    CDumpRun view = RunDump({strFile, "--view", "21:2"});
    EXPECT_EQ(view.m_nExit, 0);
    EXPECT_THAT(view.m_strOut, testing::HasSubstr(strSha256));
    EXPECT_THAT(view.m_strOut, testing::HasSubstr(Coreutils("md5sum", strFile)));
}

// Forged section tables may claim the whole file many times over: one range
// is read once, and all of them together read at most a few times the file.
TEST(FileInformationTest, OverlappingSectionsReadTheFileAFewTimesAtMost) {
    CPeBuilder builder;
    CSectionSpec data{".data", 0x1000};
    for (int i = 0; i < 0x8000; ++i)
        data.m_data.push_back(static_cast<std::uint8_t>(i * 7));
    builder.AddSection(data);
    for (std::uint32_t i = 0; i < 20; ++i)
        builder.AddSection({"forged", 0x10000 + 0x1000 * i});
    // Each over the first section's data: ten alike, then ten a byte apart.
    const std::uint32_t dwData = builder.Layout().m_rawDataOffsets.at(0);
    // Section 0 holds the real data, so the forged ones start at index 1. The shift comes off the
    // size too, so each range ends where the real data ends: for i = 10 it starts 10 bytes in and
    // is 0x7FF6 long.
    for (std::uint32_t i = 0; i < 20; ++i) {
        const std::uint32_t dwShift = i < 10 ? 0 : i;
        builder.Section(1 + i).m_dwPointerToRawData = dwData + dwShift;
        builder.Section(1 + i).m_dwSizeOfRawData = 0x8000 - dwShift;
    }
    CTempFile file(builder.Build(), ".exe");
    CPeImage image;
    ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0);
    const CFileFacts facts = GetFileFacts(image);
    ASSERT_EQ(facts.sections.size(), 21u);
    std::uint64_t qwRead = 0;
    int nCut = 0;
    for (std::size_t i = 1; i < facts.sections.size(); ++i) {
        const CSectionEntropy& section = facts.sections[i];
        // Sections 1 to 10 name the same range as section 0, so they cost no further reading and
        // must never be cut.
        if (i <= 10) {
            EXPECT_FALSE(section.bCut) << i;
            EXPECT_EQ(section.dEntropy, facts.sections[1].dEntropy) << i;
        }
        if (section.bCut)
            ++nCut;
        else if (i > 10) // the alike ones are section 0's range, read once
            qwRead += section.qwSize;
    }
    // Ten shifted ranges would come to nearly ten times the data; at least one cut proves that the
    // limit was reached, without which the bound below would show little.
    EXPECT_GT(nCut, 0);
    EXPECT_LE(qwRead + facts.sections[0].qwSize,
              facts.qwSize * walk_limits::kMaxEntropyReadsPerFileByte);
}

namespace {
// Raw data of cb bytes in a pattern of its own: distinct patterns, distinct
// entropies.
ByteVector PatternBytes(std::size_t cb, unsigned nStep) {
    // Step 3 counts modulo 16 and runs through 16 values evenly, 4 bits a byte; step 5 runs
    // through 18 values, about 4.17 bits. Sections that took each other's bytes would therefore
    // differ in entropy.
    ByteVector bytes(cb);
    for (std::size_t i = 0; i < cb; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * nStep) % (nStep + 13));
    return bytes;
}

struct CLayoutCase {
    const char* pszName;
    std::vector<CSectionSpec> sections;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as
// CLayoutCase; otherwise a failure prints the struct's raw bytes.
void PrintTo(const CLayoutCase& layoutCase, std::ostream* pOut) {
    *pOut << layoutCase.pszName;
}

class SectionEntropyLayouts : public testing::TestWithParam<CLayoutCase> {};
} // namespace

// Each section's entropy is that of its raw data in the file, wherever the
// loader put those bytes and whatever it put over them.
TEST_P(SectionEntropyLayouts, EntropyIsOfTheRawDataInTheFile) {
    CPeBuilder builder;
    for (const CSectionSpec& section : GetParam().sections)
        builder.AddSection(section);
    const ByteVector bytes = builder.Build();
    CTempFile file(bytes, ".exe");
    CPeImage image;
    ASSERT_EQ(image.LoadFile(file.Path().c_str()), 0);
    const CFileFacts facts = GetFileFacts(image);
    const CPeLayout layout = builder.Layout();
    ASSERT_EQ(facts.sections.size(), GetParam().sections.size());
    for (std::size_t i = 0; i < facts.sections.size(); ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t dwRaw = layout.m_rawDataOffsets.at(i);
        const std::size_t cbRaw = GetParam().sections[i].m_data.size();
        ASSERT_LE(dwRaw + cbRaw, bytes.size());
        // Counted from the built file at the builder's raw offset, not from the loaded image, so
        // the expected value does not depend on how the loader places the sections.
        std::uint64_t counts[256] = {};
        for (std::size_t k = 0; k < cbRaw; ++k)
            ++counts[bytes[dwRaw + k]];
        EXPECT_EQ(facts.sections[i].qwSize, cbRaw);
        // Exact equality is meant: equal counts through EntropyOfCounts give the same double.
        EXPECT_EQ(facts.sections[i].dEntropy, EntropyOfCounts(counts, cbRaw));
    }
}

// In the last two layouts memory holds only the first 0x1000 of the 0x2000 raw bytes, so an
// entropy counted there would take in the neighbour's bytes or zeros.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SectionEntropyLayouts,
    testing::Values(CLayoutCase{"SectionsApart",
                                {{".a", 0x1000, std::nullopt, PatternBytes(0x800, 3)},
                                 {".b", 0x2000, std::nullopt, PatternBytes(0x1000, 5)}}},
                    // The second is copied over the first: memory holds the second's bytes.
                    CLayoutCase{"SecondOverTheFirst",
                                {{".a", 0x1000, std::nullopt, PatternBytes(0x800, 3)},
                                 {".b", 0x1000, std::nullopt, PatternBytes(0x800, 5)}}},
                    // The first's raw data passes its one page of memory, which is all the
                    // loader copies of it; the second fills the page behind.
                    CLayoutCase{"RawDataPastItsPageBesideTheNext",
                                {{".a", 0x1000, 0x10, PatternBytes(0x2000, 3)},
                                 {".b", 0x2000, std::nullopt, PatternBytes(0x1000, 5)}}},
                    // The same with nothing behind: the page behind stays zeros.
                    CLayoutCase{"RawDataPastItsPage",
                                {{".a", 0x1000, 0x10, PatternBytes(0x2000, 3)}}}),
    [](const testing::TestParamInfo<CLayoutCase>& caseInfo) {
        // The name becomes part of the test's name, so it must be unique and hold only letters,
        // digits and underscores.
        return std::string(caseInfo.param.pszName);
    });
