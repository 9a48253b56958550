/*
 * Checks how the text of a Linux memory map becomes a list of modules, and how a PE header is read
 * from raw bytes. ParseMapsText turns the lines into regions, BuildModuleList joins them into
 * modules and asks a probe for the image header of likely image starts, and IsMainModule judges
 * the result. Here the probe is a fake with fixed answers, so no real process is needed. Where a
 * header is found and its range holds up, SizeOfImage sets the module's size; otherwise the
 * mappings of the file do. ParseImageHeader is tested apart, on pages built by hand.
 */
#include "cmn/memory/process/oxl_ImageHeaderProbe.h"
#include "cmn/memory/process/oxl_ProcessMaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {
// The page size handed to BuildModuleList, which rounds a SizeOfImage up to it: 0x4F800 becomes
// 0x50000.
constexpr std::uint64_t kPage = 0x1000;
// The two Characteristics values differ only in bit 0x2000, the PE flag for a DLL, so a different
// verdict from IsMainModule can come from that bit alone.
constexpr std::uint16_t kExecutable = 0x0102;
constexpr std::uint16_t kDll = 0x2102;

// Answers for the headers at given addresses, and notes every address asked.
class CFakeProbe {
public:
    // Returns the object itself, so several images can be set up in one chain. A second call for
    // the same base replaces the first answer.
    CFakeProbe& At(std::uint64_t qwBase, std::uint32_t dwSizeOfImage,
                   std::uint16_t wCharacteristics = kExecutable) {
        m_headers[qwBase] = {dwSizeOfImage, wCharacteristics};
        return *this;
    }
    // The returned function holds a pointer to this object, so the fake must outlive it and must
    // not be moved in the meantime.
    ImageHeaderProbe Probe() {
        return [this](const MapsRegion& region) -> std::optional<ImageHeaderInfo> {
            // Noted before the lookup, so addresses without a header are recorded as well.
            m_asked.push_back(region.m_qwStart);
            auto it = m_headers.find(region.m_qwStart);
            // No entry means no image header at that address, the answer a probe gives for an
            // ordinary file.
            if (it == m_headers.end())
                return std::nullopt;
            return it->second;
        };
    }
    const std::vector<std::uint64_t>& Asked() const { return m_asked; }

private:
    std::map<std::uint64_t, ImageHeaderInfo> m_headers;
    std::vector<std::uint64_t> m_asked;
};

struct CExpectedModule {
    std::string m_strModule;
    std::uint64_t m_qwBase;
    std::uint64_t m_qwSize;
    bool m_bPeImage;
};

// Compares the fields that each module list test cares about; path, flags and the deleted mark are
// checked by the tests that need them.
void ExpectModules(const ModEntryList& modules, const std::vector<CExpectedModule>& expected) {
    // The loop indexes both lists with one counter, so the sizes must match first. A mismatch
    // leaves this helper only, not the calling test.
    ASSERT_EQ(modules.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("module " + std::to_string(i));
        EXPECT_EQ(modules[i].m_strModule, expected[i].m_strModule);
        EXPECT_EQ(modules[i].m_qwBaseAddress, expected[i].m_qwBase);
        EXPECT_EQ(modules[i].m_qwSize, expected[i].m_qwSize);
        EXPECT_EQ(modules[i].m_bPeImage, expected[i].m_bPeImage);
    }
}

// A 32-bit Wine process: the .exe with its sections in anonymous memory and the
// rest of its reservation PROT_NONE, a shared .nls table, a DLL whose
// SizeOfImage is not a whole number of pages, and the Linux side's own files.
const char* const kWineProcessMaps =
    "00400000-00401000 r--p 00000000 08:01 1001                       "
    "/home/u/.wine/drive_c/app/hello.exe\n"
    "00401000-00402000 r-xp 00000000 00:00 0 \n"
    "00402000-00405000 rw-p 00000000 00:00 0 \n"
    "00405000-00410000 ---p 00000000 00:00 0 \n"
    "7b000000-7b0a0000 r--s 00000000 08:01 2002                       "
    "/usr/share/wine/nls/locale.nls\n"
    "7b600000-7b601000 r--p 00000000 08:01 3003                       "
    "/usr/lib/wine/i386-windows/kernel32.dll\n"
    "7b601000-7b620000 r-xp 00000000 00:00 0 \n"
    "7b620000-7b650000 rw-p 00000000 00:00 0 \n"
    "7f0000000000-7f0000001000 r--p 00000000 08:01 4004               "
    "/usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f0000001000-7f0000100000 r-xp 00001000 08:01 4004               "
    "/usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f0000100000-7f0000110000 rw-p 00100000 08:01 4004               "
    "/usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7f0000110000-7f0000120000 rw-p 00000000 00:00 0 \n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                  [stack]\n";

TEST(ParseMapsTextTest, ReadsEveryFieldOfALine) {
    // Each field has a value that cannot be taken for another's. The permissions mix set and unset
    // letters, with "s" for shared in the last place, and the path has spaces inside, so it must
    // run to the end of the line.
    MapsRegionList regions = ParseMapsText(
        "7f12a4c00000-7f12a4c22000 r-xs 0001a000 fd:02 123456789          /opt/My Apps/a b.exe\n");
    ASSERT_EQ(regions.size(), 1u);
    const MapsRegion& region = regions[0];
    EXPECT_EQ(region.m_qwStart, 0x7f12a4c00000u);
    EXPECT_EQ(region.m_qwEnd, 0x7f12a4c22000u);
    EXPECT_TRUE(region.m_bRead);
    EXPECT_FALSE(region.m_bWrite);
    EXPECT_TRUE(region.m_bExecute);
    EXPECT_TRUE(region.m_bShared);
    // Addresses and the offset are hexadecimal, whereas the inode below is decimal: "123456789" is
    // read as that very number.
    EXPECT_EQ(region.m_qwOffset, 0x1a000u);
    EXPECT_EQ(region.m_strDevice, "fd:02");
    EXPECT_EQ(region.m_qwInode, 123456789u);
    EXPECT_EQ(region.m_strPath, "/opt/My Apps/a b.exe");
}

TEST(ParseMapsTextTest, SkipsMalformedLinesAndKeepsTheRestInAddressOrder) {
    MapsRegionList regions =
        ParseMapsText("00003000-00004000 r--p 00000000 08:01 7 /b\n"
                      "garbage\n"
                      "00005000-00004000 r--p 00000000 08:01 7 /reversed\n"
                      "00006000-00007000 rwzp 00000000 08:01 7 /bad-perms\n"
                      "00008000-00009000 r--p 00000000 0801 7 /bad-device\n"
                      "0000a000-0000b000 r--p 00000000 08:01 x /bad-inode\n"
                      "1ffffffffffffffff-0 r--p 00000000 08:01 7 /too-big\n"
                      "\n"
                      "00001000-00002000 rw-p 00000000 00:00 0"); // no line end
    // Only the first and the last line survive. Each line between breaks one rule, such as an end
    // below its start, an unknown permission letter, a device without a colon, or an address of 17
    // hex digits that does not fit 64 bits. The last line has the lower address and so comes
    // first.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].m_qwStart, 0x1000u);
    EXPECT_EQ(regions[0].m_strPath, "");
    EXPECT_EQ(regions[1].m_qwStart, 0x3000u);
    EXPECT_EQ(regions[1].m_strPath, "/b");
}

TEST(IsFileRegionTest, TellsFilesFromAnonymousMemory) {
    // A region counts as shared data only if it is a file at all, so the second flag is never true
    // without the first in these cases.
    struct CCase {
        const char* pszLine;
        bool bFile;
        bool bSharedData;
    };
    // A path or a non-zero inode does not make a file: "/dev/zero (deleted)" and the "/SYSV" entry
    // have both and still count as anonymous memory. Among the files, only the mapping that is
    // shared and not writable is shared data; the writable shared one is not.
    const CCase cases[] = {
        {"1000-2000 r--p 00000000 08:01 5 /usr/lib/x.so", true, false},
        {"1000-2000 r--s 00000000 08:01 5 /usr/share/wine/nls/c_1252.nls", true, true},
        {"1000-2000 rw-s 00000000 08:01 5 /dev/shm/wine-data", true, false},
        {"1000-2000 rw-p 00000000 00:00 0 ", false, false},
        {"1000-2000 rw-p 00000000 00:00 0 [heap]", false, false},
        {"1000-2000 rw-s 00000000 00:01 9 /dev/zero (deleted)", false, false},
        {"1000-2000 r--s 00000000 00:01 9 /SYSV00001234 (deleted)", false, false},
        {"1000-2000 r--p 00000000 08:01 5 /tmp/gone.exe (deleted)", true, false},
    };
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszLine);
        MapsRegionList regions = ParseMapsText(testCase.pszLine);
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(IsFileRegion(regions[0]), testCase.bFile);
        EXPECT_EQ(IsSharedDataFile(regions[0]), testCase.bSharedData);
    }
}

TEST(ParseMapsTextTest, DeletedMarkLeavesThePathOfFilesOnly) {
    struct CCase {
        const char* pszLine;
        const char* pszPath;
        bool bDeleted;
    };
    // The mark is cut off only at the very end of the path and only for files. In "/tmp/x
    // (deleted) y" it is part of the name, and for the two anonymous kinds it stays in the path
    // while the flag stays false.
    const CCase cases[] = {
        {"1000-2000 r--p 00000000 08:01 5 /tmp/gone.exe (deleted)", "/tmp/gone.exe", true},
        {"1000-2000 r--p 00000000 08:01 5 /tmp/a b.scr (deleted)", "/tmp/a b.scr", true},
        {"1000-2000 r--p 00000000 08:01 5 /tmp/here.exe", "/tmp/here.exe", false},
        {"1000-2000 r--p 00000000 08:01 5 /tmp/x (deleted) y", "/tmp/x (deleted) y", false},
        {"1000-2000 rw-s 00000000 00:01 9 /dev/zero (deleted)", "/dev/zero (deleted)", false},
        {"1000-2000 r--s 00000000 00:01 9 /SYSV00001234 (deleted)", "/SYSV00001234 (deleted)",
         false},
    };
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszLine);
        MapsRegionList regions = ParseMapsText(testCase.pszLine);
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(regions[0].m_strPath, testCase.pszPath);
        EXPECT_EQ(regions[0].m_bDeleted, testCase.bDeleted);
    }
}

TEST(BuildModuleListTest, ARebuiltImageIsStillTheModuleAndSaysItsFileIsGone) {
    CFakeProbe probe;
    // The size of 0x2000 covers the file's one header page and the anonymous page behind it. The
    // mapping at 0x500000 has no answer in the fake, so it is listed as a plain file.
    probe.At(0x00400000, 0x2000);
    const char* const pszMaps = "00400000-00401000 r--p 00000000 08:01 1001 /w/app.exe (deleted)\n"
                                "00401000-00402000 r-xp 00000000 00:00 0\n"
                                "00500000-00501000 r--p 00000000 08:01 1002 /w/app.exe\n";
    ModEntryList modules = BuildModuleList(ParseMapsText(pszMaps), probe.Probe(), kPage);
    ExpectModules(modules,
                  {{"app.exe", 0x00400000, 0x2000, true}, {"app.exe", 0x00500000, 0x1000, false}});
    // The path is stored without the mark, so the module keeps its usual name while the flag tells
    // that the file is gone.
    EXPECT_EQ(modules[0].m_strExePath, "/w/app.exe");
    EXPECT_TRUE(modules[0].m_bFileDeleted);
    // The same path under another inode is a different file, so the mark on the first must not
    // spread to it.
    EXPECT_FALSE(modules[1].m_bFileDeleted);
    EXPECT_TRUE(IsMainModule(modules[0]));
}

TEST(BuildModuleListTest, WineProcessGivesImagesBySizeOfImageAndOtherFilesByTheirMappings) {
    CFakeProbe probe;
    // The kernel32.dll size is not a whole number of pages: 0x4F800 rounds up to 0x50000, which
    // ends at 0x7b650000, exactly where its last mapping ends.
    probe.At(0x00400000, 0x5000).At(0x7b600000, 0x4F800, kDll);
    ModEntryList modules = BuildModuleList(ParseMapsText(kWineProcessMaps), probe.Probe(), kPage);
    // hello.exe stops at 0x405000, leaving out the PROT_NONE rest of the reservation. libc.so.6
    // spans its three file mappings, 0x110000 bytes, without the anonymous memory after them. The
    // .nls table is shared data and gives no module.
    ExpectModules(modules, {{"hello.exe", 0x00400000, 0x5000, true},
                            {"kernel32.dll", 0x7b600000, 0x50000, true},
                            {"libc.so.6", 0x7f0000000000, 0x110000, false}});
    EXPECT_EQ(modules[0].m_strExePath, "/home/u/.wine/drive_c/app/hello.exe");
    EXPECT_EQ(modules[1].m_wCharacteristics, kDll);
    // Without an image header there are no characteristics to report, so they stay 0.
    EXPECT_EQ(modules[2].m_wCharacteristics, 0);
}

TEST(BuildModuleListTest, ProbesOnlyPrivateMappingsAtFileOffsetZero) {
    // A shared data file starts with "MZ" too; a mapping at a later offset of
    // an image is no image start.
    const char* const pszMaps = "00400000-00401000 r--s 00000000 08:01 1001 /w/data.exe\n"
                                "00500000-00501000 r-xp 00000400 08:01 1002 /w/section.dll\n"
                                "00600000-00601000 r--p 00000000 08:01 1003 /w/real.dll\n"
                                "00601000-00602000 r--p 00000000 00:00 0 \n";
    CFakeProbe probe;
    // The fake has a header ready for all three addresses, so a wrong probe would succeed and
    // change the list. Only the choice made in BuildModuleList keeps the first two out.
    probe.At(0x400000, 0x1000).At(0x500000, 0x1000).At(0x600000, 0x2000, kDll);
    ModEntryList modules = BuildModuleList(ParseMapsText(pszMaps), probe.Probe(), kPage);
    ExpectModules(modules,
                  {{"section.dll", 0x500000, 0x1000, false}, {"real.dll", 0x600000, 0x2000, true}});
    // Checks the calls themselves and not just their effect: the probe was asked once, for the
    // private mapping at offset zero.
    EXPECT_EQ(probe.Asked(), std::vector<std::uint64_t>{0x600000});
}

// One memory layout and the modules it must give. The maps place the image under test at
// 0x10000000, the only address the fake answers for; dwSizeOfImage is what its header claims.
struct CImageRangeCase {
    const char* pszName;
    const char* pszMaps;
    std::uint32_t dwSizeOfImage;
    std::vector<CExpectedModule> expected;
};

// GoogleTest finds this through the namespace of the type, so it must stay beside the struct. It
// makes a failure print the case's name instead of the raw bytes of the object.
void PrintTo(const CImageRangeCase& testCase, std::ostream* pStream) {
    *pStream << testCase.pszName;
}

class ImageRangeTest : public ::testing::TestWithParam<CImageRangeCase> {};

// The claimed size holds only if mappings cover the whole range without a gap and no other file
// lies in it. If not, the module shrinks to its file mappings and is not marked as a PE image.
// With the gap at 0x10001000, for instance, a claim of 0x4000 falls back to the single header page
// of 0x1000.
TEST_P(ImageRangeTest, ClaimsSizeOfImageOnlyOverACleanRange) {
    CFakeProbe probe;
    probe.At(0x10000000, GetParam().dwSizeOfImage, kDll);
    ExpectModules(BuildModuleList(ParseMapsText(GetParam().pszMaps), probe.Probe(), kPage),
                  GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageRangeTest,
    ::testing::Values(CImageRangeCase{"SectionsMappedFromTheFileItself",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10003000 r-xp 00001000 08:01 9 /w/a.dll\n"
                                      "10003000-10004000 rw-p 00000000 00:00 0 \n",
                                      0x4000,
                                      {{"a.dll", 0x10000000, 0x4000, true}}},
                      // Anonymous memory may run on past the image; only SizeOfImage counts.
                      CImageRangeCase{"ReservationBeyondTheImage",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10100000 ---p 00000000 00:00 0 \n",
                                      0x2000,
                                      {{"a.dll", 0x10000000, 0x2000, true}}},
                      CImageRangeCase{"GapInsideTheRange",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10002000-10004000 r-xp 00000000 00:00 0 \n",
                                      0x4000,
                                      {{"a.dll", 0x10000000, 0x1000, false}}},
                      CImageRangeCase{"AnotherFileInsideTheRange",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10002000 r-xp 00000000 00:00 0 \n"
                                      "10002000-10003000 r--s 00000000 08:01 7 /w/sortdefault.nls\n"
                                      "10003000-10004000 rw-p 00000000 00:00 0 \n",
                                      0x4000,
                                      {{"a.dll", 0x10000000, 0x1000, false}}},
                      CImageRangeCase{"RangeRunsPastTheLastMapping",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10002000 r-xp 00000000 00:00 0 \n",
                                      0x3000,
                                      {{"a.dll", 0x10000000, 0x1000, false}}},
                      // A forged SizeOfImage must not claim the files behind it.
                      CImageRangeCase{"HugeSizeOfImage",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10002000 r-xp 00000000 00:00 0 \n"
                                      "10002000-10003000 r--p 00000000 08:01 8 /w/b.so\n",
                                      0xFFFFFFFF,
                                      {{"a.dll", 0x10000000, 0x1000, false},
                                       {"b.so", 0x10002000, 0x1000, false}}},
                      CImageRangeCase{"SizeOfImageZero",
                                      "10000000-10001000 r--p 00000000 08:01 9 /w/a.dll\n"
                                      "10001000-10002000 r-xp 00000000 00:00 0 \n",
                                      0,
                                      {{"a.dll", 0x10000000, 0x1000, false}}}),
    [](const ::testing::TestParamInfo<CImageRangeCase>& paramInfo) {
        // The returned text becomes part of the test's name, so the case names must be unique and
        // made only of letters, digits and underscores.
        return paramInfo.param.pszName;
    });

TEST(BuildModuleListTest, ImageNearTheTopOfTheAddressSpaceDoesNotWrap) {
    const char* const pszMaps =
        "fffffffffffff000-ffffffffffffffff r--p 00000000 08:01 9 /w/top.dll\n";
    CFakeProbe probe;
    // Base plus size leaves 64 bits: 0xfffffffffffff000 + 0x10000 wraps to 0xf000, a small address
    // that a plain comparison could take for a range inside the mapping. The expected size is that
    // of the mapping, end minus start, 0xfff.
    probe.At(0xfffffffffffff000, 0x10000);
    ExpectModules(BuildModuleList(ParseMapsText(pszMaps), probe.Probe(), kPage),
                  {{"top.dll", 0xfffffffffffff000, 0xfff, false}});
}

TEST(BuildModuleListTest, FileRunsJoinOnlyContiguousMappingsOfTheSameFile) {
    const char* const pszMaps = "1000-2000 r--p 00000000 08:01 5 /lib/a.so\n"
                                "2000-3000 r-xp 00001000 08:01 5 /lib/a.so\n"
                                // Same path, other inode: the file was replaced.
                                "3000-4000 r--p 00002000 08:01 6 /lib/a.so\n"
                                "4000-5000 rw-p 00000000 00:00 0 \n"
                                "5000-6000 r--p 00000000 08:01 5 /lib/a.so\n"
                                "6000-7000 r--s 00001000 08:01 5 /lib/a.so\n";
    // No probe is given, so the list comes from the mappings alone. The first two join to 0x2000;
    // the third touches them but has another inode. The anonymous region splits off the one at
    // 0x5000, and the read-only shared mapping after it is not added to it.
    ExpectModules(BuildModuleList(ParseMapsText(pszMaps), nullptr, kPage),
                  {{"a.so", 0x1000, 0x2000, false},
                   {"a.so", 0x3000, 0x1000, false},
                   {"a.so", 0x5000, 0x1000, false}});
}

TEST(BuildModuleListTest, AnonymousAndSharedDataOnlyGiveNoModules) {
    const char* const pszMaps = "1000-2000 rw-p 00000000 00:00 0 [heap]\n"
                                "3000-4000 r--s 00000000 08:01 5 /usr/share/wine/nls/l_intl.nls\n"
                                "5000-6000 rw-s 00000000 00:01 9 /dev/zero (deleted)\n";
    // Each of the three regions is ruled out for its own reason: heap, read-only shared data, and
    // shared memory that only looks like a file. An empty list is the proper result here, not an
    // error.
    EXPECT_TRUE(BuildModuleList(ParseMapsText(pszMaps), nullptr, kPage).empty());
}

TEST(IsMainModuleTest, NeedsAPeImageWithoutTheDllFlagWhateverTheName) {
    struct CCase {
        const char* pszModule;
        bool bPeImage;
        std::uint16_t wCharacteristics;
        bool bMain;
    };
    // The names are chosen to mislead: "app" has no extension and is the main module, "plugin.exe"
    // has one but carries the DLL flag, and "wine.exe" is no PE image at all.
    const CCase cases[] = {
        {"hello.exe", true, kExecutable, true}, {"HELLO.EXE", true, kExecutable, true},
        {"Saver.scr", true, kExecutable, true}, {"app", true, kExecutable, true},
        {"plugin.exe", true, kDll, false},      {"hello.dll", true, kDll, false},
        {"wine.exe", false, 0, false},          {"wine", false, 0, false}};
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszModule);
        ModuleEntry module;
        module.m_strModule = testCase.pszModule;
        module.m_bPeImage = testCase.bPeImage;
        module.m_wCharacteristics = testCase.wCharacteristics;
        EXPECT_EQ(IsMainModule(module), testCase.bMain);
    }
}

// A page holding headers: "MZ", e_lfanew, "PE", 0, 0, Characteristics, SizeOfImage.
std::vector<std::uint8_t> HeaderPage(std::uint32_t dwLfanew, std::size_t cbPage = 0x1000) {
    std::vector<std::uint8_t> page(cbPage);
    // Writes the value in little-endian order and drops each byte that would fall outside the
    // page, so a page can be built even for an e_lfanew that points far beyond it.
    auto put = [&](std::uint64_t offset, std::uint32_t value, std::size_t cb) {
        for (std::size_t i = 0; i < cb && offset + i < page.size(); ++i)
            page[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, 0x5A4D, 2);
    put(0x3C, dwLfanew, 4);
    put(dwLfanew, 0x00004550, 4);
    put(dwLfanew + 22, kDll, 2);
    // The sum is formed in 32 bits before it is widened. With e_lfanew at 0xFFFFFFF0 it wraps to
    // 0x40, so the size does land inside the page, where a reader that wraps in the same way would
    // find it.
    put(dwLfanew + 80, 0x12345, 4);
    return page;
}

TEST(ParseImageHeaderTest, ReadsSizeOfImageAndCharacteristics) {
    // With e_lfanew at 0x80, Characteristics lies at 0x96 and SizeOfImage at 0xD0, both well
    // inside the page.
    std::vector<std::uint8_t> page = HeaderPage(0x80);
    std::optional<ImageHeaderInfo> header = ParseImageHeader(page.data(), page.size());
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->m_dwSizeOfImage, 0x12345u);
    EXPECT_EQ(header->m_wCharacteristics, kDll);
}

TEST(ParseImageHeaderTest, RefusesHeadersThatLeaveTheBytes) {
    // e_lfanew so that SizeOfImage would end 1 byte past the page, far past it,
    // or wrap a 32-bit sum.
    for (std::uint32_t dwLfanew : {0x1000u - 83, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(dwLfanew);
        std::vector<std::uint8_t> page = HeaderPage(dwLfanew);
        EXPECT_FALSE(ParseImageHeader(page.data(), page.size()).has_value());
    }
    // The limit itself is allowed: 0x1000 - 84 puts the last byte of SizeOfImage on the last byte
    // of the page.
    std::vector<std::uint8_t> page = HeaderPage(0x1000 - 84);
    EXPECT_TRUE(ParseImageHeader(page.data(), page.size()).has_value());
}

TEST(ParseImageHeaderTest, RefusesWrongSignaturesAndShortBytes) {
    std::vector<std::uint8_t> page = HeaderPage(0x80);
    std::vector<std::uint8_t> noMz = page;
    noMz[1] = 'X';
    std::vector<std::uint8_t> noPe = page;
    // Offset 0x82 is the first of the two zero bytes after "PE", so this shows that all of the
    // signature counts, not just its letters.
    noPe[0x82] = 1;
    EXPECT_FALSE(ParseImageHeader(noMz.data(), noMz.size()).has_value());
    EXPECT_FALSE(ParseImageHeader(noPe.data(), noPe.size()).has_value());
    // e_lfanew takes the four bytes from 0x3C to 0x3F, so 0x40 bytes are the least that can hold
    // it and 0x3F is one too few.
    EXPECT_FALSE(ParseImageHeader(page.data(), 0x3F).has_value());
    // A null pointer is refused even when the size given with it claims a full page.
    EXPECT_FALSE(ParseImageHeader(nullptr, 0x1000).has_value());
}
} // namespace
