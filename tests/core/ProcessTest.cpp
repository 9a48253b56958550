/*
 * Exercises the process list, the module list and memory copies against helper processes that map
 * a fixture file as an image, and against the test process itself. Most tests start a
 * CFakeWineProcess and assert IsReady() before they use its Pid() and Base(). They then compare
 * what GetProcEntryList, GetModEntryList, FindProcessModule and CPeImage::LoadProcessMemory give
 * with the recorded facts of the fixture. The later tests need no helper: they check process
 * handles, privilege adjustment and the parsing of the effective capability mask. Failures are
 * told apart by their negative return codes, and in some tests by the exact log lines.
 */
#include "FakeWineProcess.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "ProcessTesting.h"
#include "TempFile.h"

#include "cmn/memory/process/oxl_Privilege.h"
#include "cmn/memory/process/oxl_Process.h"
#include "cmn/memory/process/oxl_ProcessMaps.h"
#include "cmn/oxl_PathText.h"
#include "cmn/platform/ProcFile_posix.h"
#include "image/PeImage.h"
#include "taskmgr/TaskRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Each of its four bytes has to differ from the byte of the original thunk in hello.exe, because
// CopyHoldsTheProcessBytesNotTheFiles expects exactly four differing bytes.
constexpr std::uint32_t kPatchedThunk = 0x7B81C0DE;
constexpr std::uint64_t kPage = 0x1000;

// Returns the first entry whose name matches exactly, case included, or nullptr. The pointer goes
// into the caller's list, so it is good only while that list lives unchanged.
const ModuleEntry* FindByName(const ModEntryList& modules, const std::string& strName) {
    for (const ModuleEntry& module : modules)
        if (module.m_strModule == strName)
            return &module;
    return nullptr;
}

// The result points into the list, as with FindByName. One test subtracts processes.data() from it
// to get the entry's position.
const ProcessEntry* FindByPid(const ProcEntryList& processes, std::uint32_t dwProcessId) {
    for (const ProcessEntry& process : processes)
        if (process.m_dwProcessId == dwProcessId)
            return &process;
    return nullptr;
}

class ProcessModuleTest : public ::testing::Test {
protected:
    const CFixtureFacts& m_hello = FixtureFacts("hello.exe");
    // Resolved first, because the tests compare it as text with the paths that the process and
    // module lists report.
    std::string m_strHelloPath = RealPath(FixturePath("hello.exe"));
};

TEST_F(ProcessModuleTest, ProcessListNamesAWineProcessByItsExe) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    ProcEntryList processes;
    ASSERT_EQ(GetProcEntryList(processes), 0);

    const ProcessEntry* pHelper = FindByPid(processes, helper.Pid());
    ASSERT_NE(pHelper, nullptr);
    EXPECT_EQ(pHelper->m_strExeFile, "hello.exe");
    EXPECT_EQ(pHelper->m_strExePath, m_strHelloPath);

    // The test process maps no PE image as its main module, so it must appear under the file its
    // own exe link names.
    const ProcessEntry* pSelf = FindByPid(processes, static_cast<std::uint32_t>(getpid()));
    ASSERT_NE(pSelf, nullptr);
    std::string strOwnExe;
    ASSERT_TRUE(ReadProcLink("/proc/self/exe", strOwnExe));
    EXPECT_EQ(pSelf->m_strExeFile, FileNameOfPath(strOwnExe));
}

// A screen saver is an .exe by another name; a file deleted or rebuilt while it
// runs is still mapped. Either way the process is its image, not the loader.
TEST_F(ProcessModuleTest, TheMainModuleIsTheImageWithoutTheDllFlagWhateverItsName) {
    // Owns both copies, so it is declared before the helpers that map them and is destroyed after
    // them.
    CTempDir dir;
    const ByteVector hello = ReadFileBytes(m_strHelloPath);
    const std::string strSaver = RealPath(dir.WriteFile("Saver.scr", hello));
    const std::string strGone = RealPath(dir.WriteFile("rebuilt.exe", hello));
    CFakeWineProcess saver(strSaver);
    CFakeWineProcess gone(strGone);
    ASSERT_TRUE(saver.IsReady());
    ASSERT_TRUE(gone.IsReady());
    // Only after both helpers are ready: the file must be mapped before its name goes away.
    ASSERT_EQ(unlink(strGone.c_str()), 0);

    ProcEntryList processes;
    ASSERT_EQ(GetProcEntryList(processes), 0);
    const ProcessEntry* pSaver = FindByPid(processes, saver.Pid());
    const ProcessEntry* pGone = FindByPid(processes, gone.Pid());
    ASSERT_NE(pSaver, nullptr);
    ASSERT_NE(pGone, nullptr);
    EXPECT_EQ(pSaver->m_strExeFile, "Saver.scr");
    EXPECT_EQ(pSaver->m_strExePath, strSaver);
    // Linux appends " (deleted)" to the path of an unlinked mapping. The name and path are
    // expected without that suffix; the deletion shows in m_bFileDeleted instead.
    EXPECT_EQ(pGone->m_strExeFile, "rebuilt.exe");
    EXPECT_EQ(pGone->m_strExePath, strGone);

    ModuleEntry module;
    ASSERT_EQ(FindProcessModule(gone.Pid(), pGone->m_strExeFile.c_str(), module), 0);
    EXPECT_TRUE(module.m_bPeImage);
    EXPECT_TRUE(module.m_bFileDeleted);
    EXPECT_EQ(module.m_qwBaseAddress, gone.Base());
    EXPECT_EQ(module.m_qwSize, m_hello.m_dwSizeOfImage);
    EXPECT_EQ(ProcessRowTexts(*pGone, &module),
              (std::vector<std::string>{"rebuilt.exe", std::to_string(gone.Pid()), Hex(gone.Base()),
                                        Hex(m_hello.m_dwSizeOfImage), strGone + " (文件已删除)"}));
    // The same entry is filled again, so this also shows that the search resets the deleted flag
    // that the previous result had set.
    ASSERT_EQ(FindProcessModule(saver.Pid(), "saver.SCR", module), 0);
    EXPECT_FALSE(module.m_bFileDeleted);
    EXPECT_EQ(ModuleRowTexts(module)[3], strSaver);

    // The copy comes from the process's memory, so it must work although the file no longer has a
    // name.
    CPeImage image;
    EXPECT_EQ(image.LoadProcessMemory(gone.Pid(), gone.Base(), m_hello.m_dwSizeOfImage), 0);
}

TEST_F(ProcessModuleTest, ProcessesWithAnExecutableComeBeforeKernelThreads) {
    ProcEntryList processes;
    ASSERT_EQ(GetProcEntryList(processes), 0);
    // Splits the list at the first entry without a path. If there is none, the iterator is end()
    // and the checks on the second part hold trivially.
    const auto itFirstWithout =
        std::find_if(processes.begin(), processes.end(),
                     [](const ProcessEntry& entry) { return entry.m_strExePath.empty(); });
    EXPECT_TRUE(std::all_of(itFirstWithout, processes.end(),
                            [](const ProcessEntry& entry) { return entry.m_strExePath.empty(); }));
    auto byId = [](const ProcessEntry& a, const ProcessEntry& b) {
        return a.m_dwProcessId < b.m_dwProcessId;
    };
    // The ids ascend within each part but not across the whole list, so the two ranges are checked
    // separately.
    EXPECT_TRUE(std::is_sorted(processes.begin(), itFirstWithout, byId));
    EXPECT_TRUE(std::is_sorted(itFirstWithout, processes.end(), byId));
    // kthreadd, the parent of every kernel thread, where the system shows it.
    const ProcessEntry* pKthreadd = FindByPid(processes, 2);
    // In a container, id 2 may belong to an ordinary process or to none, so the name is checked as
    // well.
    if (pKthreadd != nullptr && pKthreadd->m_strExeFile == "kthreadd") {
        // Pointer differences are positions in the list: the test process has an executable and
        // must come first.
        EXPECT_GT(pKthreadd - processes.data(),
                  FindByPid(processes, static_cast<std::uint32_t>(getpid())) - processes.data());
    }
}

TEST_F(ProcessModuleTest, ADllIsNoMainModule) {
    CFakeWineProcess helper(RealPath(FixturePath("exports.dll")));
    ASSERT_TRUE(helper.IsReady());
    ProcEntryList processes;
    ASSERT_EQ(GetProcEntryList(processes), 0);
    const ProcessEntry* pHelper = FindByPid(processes, helper.Pid());
    ASSERT_NE(pHelper, nullptr);
    // The only PE image mapped here is a DLL, so the process keeps the name of the helper's own
    // executable.
    EXPECT_EQ(pHelper->m_strExeFile, FileNameOfPath(LUMVEX_FAKE_WINE_MODULE));

    ModEntryList modules;
    ASSERT_EQ(GetModEntryList(helper.Pid(), modules), 0);
    const ModuleEntry* pDll = FindByName(modules, "exports.dll");
    ASSERT_NE(pDll, nullptr);
    EXPECT_TRUE(pDll->m_bPeImage);
    EXPECT_EQ(pDll->m_qwBaseAddress, helper.Base());
    EXPECT_EQ(pDll->m_qwSize, FixtureFacts("exports.dll").m_dwSizeOfImage);
}

TEST_F(ProcessModuleTest, ModuleListGivesTheImageBySizeOfImageAndSkipsSharedData) {
    // The first option puts the image at its preferred base, which the test expects below as
    // m_dwImageBase. The second adds another mapping of the same file, which must not become a
    // second module.
    CFakeWineProcess helper(m_strHelloPath, {"--at-image-base", "--shared-copy"});
    ASSERT_TRUE(helper.IsReady());
    ModEntryList modules;
    ASSERT_EQ(GetModEntryList(helper.Pid(), modules), 0);

    // Collects every entry of that name, since FindByName would stop at the first and hide a
    // duplicate.
    std::vector<std::uint64_t> helloBases;
    for (const ModuleEntry& module : modules)
        if (module.m_strModule == "hello.exe")
            helloBases.push_back(module.m_qwBaseAddress);
    EXPECT_THAT(helloBases, ElementsAre(m_hello.m_dwImageBase));
    const ModuleEntry* pHello = FindByName(modules, "hello.exe");
    ASSERT_NE(pHello, nullptr);
    EXPECT_EQ(pHello->m_qwSize, m_hello.m_dwSizeOfImage);
    EXPECT_EQ(pHello->m_strExePath, m_strHelloPath);
    EXPECT_TRUE(IsMainModule(*pHello));
    // The helper's own ELF file is listed by its mappings.
    const ModuleEntry* pElf = FindByName(modules, FileNameOfPath(LUMVEX_FAKE_WINE_MODULE));
    ASSERT_NE(pElf, nullptr);
    EXPECT_FALSE(pElf->m_bPeImage);
    // Strictly ascending, which also rules out two entries with the same base.
    for (std::size_t i = 1; i < modules.size(); ++i)
        EXPECT_LT(modules[i - 1].m_qwBaseAddress, modules[i].m_qwBaseAddress);
}

TEST_F(ProcessModuleTest, FindProcessModuleIgnoresCase) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    ModuleEntry module;
    ASSERT_EQ(FindProcessModule(helper.Pid(), "HELLO.EXE", module), 0);
    EXPECT_EQ(module.m_strModule, "hello.exe");
    EXPECT_EQ(module.m_qwBaseAddress, helper.Base());
    EXPECT_EQ(module.m_qwSize, m_hello.m_dwSizeOfImage);
    // A name that no module has gives -500, while a null name is a bad argument and gives -1.
    EXPECT_EQ(FindProcessModule(helper.Pid(), "nosuch.dll", module), -500);
    EXPECT_EQ(FindProcessModule(helper.Pid(), nullptr, module), -1);
}

TEST_F(ProcessModuleTest, AddressesBeyond32BitsTravelWhole) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    // With a base below 4 GB a truncated address would still compare equal, and the test would
    // prove nothing.
    ASSERT_GT(helper.Base(), 0xFFFFFFFFu) << "the kernel placed the image low";
    ModuleEntry module;
    ASSERT_EQ(FindProcessModule(helper.Pid(), "hello.exe", module), 0);
    EXPECT_EQ(module.m_qwBaseAddress, helper.Base());
    CPeImage image;
    EXPECT_EQ(image.LoadProcessMemory(helper.Pid(), module.m_qwBaseAddress,
                                      static_cast<std::uint32_t>(module.m_qwSize)),
              0);
}

TEST_F(ProcessModuleTest, CopyHoldsTheProcessBytesNotTheFiles) {
    char szThunk[16];
    // Hexadecimal without a prefix: eight digits and the terminator fit well within the 16 bytes.
    std::snprintf(szThunk, sizeof szThunk, "%X", kPatchedThunk);
    CFakeWineProcess helper(m_strHelloPath, {"--patch-iat", szThunk});
    ASSERT_TRUE(helper.IsReady());
    CPeImage copy;
    ASSERT_EQ(copy.LoadProcessMemory(helper.Pid(), helper.Base(), m_hello.m_dwSizeOfImage), 0);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.GetMode(), ImageMode::ProcessCopy);
    // Must stop the test on a mismatch, because the loop below indexes the copy up to SizeOfImage.
    ASSERT_EQ(copy.GetSize(), m_hello.m_dwSizeOfImage);

    CPeImage file;
    ASSERT_EQ(file.LoadFile(m_strHelloPath.c_str()), 0);
    // An RVA. Both images are laid out by RVA once loaded, so the same number finds the slot in
    // the copy and in the file.
    const std::uint32_t dwSlot = m_hello.m_imports.at(0).m_dwFirstThunk;
    EXPECT_EQ(copy.Reader().U32(dwSlot), kPatchedThunk);
    EXPECT_EQ(file.Reader().U32(dwSlot), m_hello.m_imports.at(0).m_functions.at(0).m_dwThunk);
    // Everything else the loader placed is the same; the header page of the
    // copy also holds the file's bytes after SizeOfHeaders.
    std::vector<std::uint32_t> differences;
    // Skips the bytes from SizeOfHeaders to the end of the first page. If SizeOfHeaders were
    // 0x400, that would be 0x400 to 0xFFF.
    for (std::uint32_t i = 0; i < m_hello.m_dwSizeOfImage; ++i) {
        bool bHeaderPageTail = i >= m_hello.m_dwSizeOfHeaders && i < kPage;
        if (!bHeaderPageTail && copy.GetBase()[i] != file.GetBase()[i])
            differences.push_back(i);
    }
    // The patched slot is one 32-bit thunk, so precisely its four bytes may differ.
    EXPECT_THAT(differences, ElementsAre(dwSlot, dwSlot + 1, dwSlot + 2, dwSlot + 3));
}

TEST_F(ProcessModuleTest, CopyIsReadOnly) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    CPeImage copy;
    ASSERT_EQ(copy.LoadProcessMemory(helper.Pid(), helper.Base(), m_hello.m_dwSizeOfImage), 0);
    std::string strMaps;
    ASSERT_TRUE(ReadProcFile("/proc/self/maps", 64 << 20, strMaps));
    const auto qwCopy = reinterpret_cast<std::uintptr_t>(copy.GetBase());
    bool bFound = false;
    for (const MapsRegion& region : ParseMapsText(strMaps)) {
        // Regions are half-open: the end address already belongs to whatever follows. Only the
        // region that holds the first byte of the copy is checked.
        if (region.m_qwStart <= qwCopy && qwCopy < region.m_qwEnd) {
            bFound = true;
            EXPECT_TRUE(region.m_bRead);
            EXPECT_FALSE(region.m_bWrite);
        }
    }
    // Without this the test would pass when no region matched and no protection was looked at.
    EXPECT_TRUE(bFound);
}

TEST_F(ProcessModuleTest, CopyFailuresLeaveTheImageEmpty) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    const std::uint32_t dwSize = m_hello.m_dwSizeOfImage;
    // The expected codes separate the stages: -1 for a zero argument, -3 for a range that cannot
    // be read in full, -4 for bytes that were read but form no PE image. In the wrapping case,
    // 0xFFFFFFFFFFFFF000 + 0x2000 comes to 0x1000 in 64 bits.
    struct CCase {
        const char* pszName;
        std::uint32_t dwProcessId;
        std::uint64_t qwBase;
        std::uint32_t dwSize;
        std::int32_t nExpected;
    };
    const CCase cases[] = {
        {"process id 0", 0, helper.Base(), dwSize, -1},
        {"base 0", helper.Pid(), 0, dwSize, -1},
        {"size 0", helper.Pid(), helper.Base(), 0, -1},
        // The helper keeps a PROT_NONE page on either side of the image.
        {"unreadable page at the end", helper.Pid(), helper.Base(), dwSize + 0x1000, -3},
        {"unmapped start", helper.Pid(), helper.Base() - 0x1000, dwSize, -3},
        {"range wraps the address space", helper.Pid(), 0xFFFFFFFFFFFFF000, 0x2000, -3},
        {"readable bytes that are no image", helper.Pid(), helper.Base() + 0x1000, 0x1000, -4},
    };
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszName);
        CPeImage image;
        // Starts from a loaded image, so that a failed copy has something to clear. An image that
        // was empty all along would pass the checks below for free.
        ASSERT_EQ(image.LoadFile(m_strHelloPath.c_str()), 0);
        EXPECT_EQ(image.LoadProcessMemory(testCase.dwProcessId, testCase.qwBase, testCase.dwSize),
                  testCase.nExpected);
        EXPECT_FALSE(image.IsLoaded());
        EXPECT_EQ(image.GetMode(), ImageMode::None);
        EXPECT_EQ(image.GetBase(), nullptr);
        EXPECT_EQ(image.GetSize(), 0u);
    }
}

TEST_F(ProcessModuleTest, ExitedProcessGivesNoModulesAndNoCopy) {
    CFakeWineProcess helper(m_strHelloPath);
    ASSERT_TRUE(helper.IsReady());
    // Id and base are taken while the helper still runs, because they are needed after Stop().
    const std::uint32_t dwProcessId = helper.Pid();
    const std::uint64_t qwBase = helper.Base();
    helper.Stop();

    CLogCapture log;
    // Starts with one entry, so that empty() shows the failing call cleared the list.
    ModEntryList modules(1);
    EXPECT_EQ(GetModEntryList(dwProcessId, modules), -1);
    EXPECT_TRUE(modules.empty());
    EXPECT_THAT(log.Lines(),
                ElementsAre(MatchesRegex("\\*\\*\\* Error \\*\\*\\*  cmn/memory/process/"
                                         "oxl_Process\\(188\\): In GetModEntryList\\.\t\t"
                                         "CreateToolhelp32Snapshot failed! pid = " +
                                         std::to_string(dwProcessId))));
    ModuleEntry module;
    EXPECT_EQ(FindProcessModule(dwProcessId, "hello.exe", module), -1);
    // Still the one line from GetModEntryList: the failed search returns -1 and adds none of its
    // own.
    EXPECT_EQ(log.Lines().size(), 1u);

    CPeImage image;
    // A process that cannot be opened gives -2, unlike the -3 for an open process whose range
    // cannot be read.
    EXPECT_EQ(image.LoadProcessMemory(dwProcessId, qwBase, m_hello.m_dwSizeOfImage), -2);
    EXPECT_FALSE(image.IsLoaded());
}

TEST(OpenProcessTest, GivesAHandleOnlyToALiveReadableProcess) {
    const auto dwSelf = static_cast<std::uint32_t>(getpid());
    CProcessHandle self =
        OpenProcessWithDebugPrivilege(kProcessQueryInformation | kProcessVmRead, false, dwSelf);
    ASSERT_TRUE(self.IsOpen());
    EXPECT_EQ(self.GetProcessId(), dwSelf);
    const std::uint32_t dwProbe = 0x5EED1234;
    std::uint32_t dwRead = 0;
    // Reads a local variable of this process through the handle, so the right answer is known
    // without a helper.
    EXPECT_TRUE(self.ReadMemory(reinterpret_cast<std::uintptr_t>(&dwProbe), &dwRead, 4));
    EXPECT_EQ(dwRead, dwProbe);

    // 0x0410 is PROCESS_QUERY_INFORMATION (0x0400) together with PROCESS_VM_READ (0x0010). Id 0
    // and an id whose process has exited both give a closed handle.
    EXPECT_FALSE(OpenProcessWithDebugPrivilege(0x0410, false, 0).IsOpen());
    EXPECT_FALSE(OpenProcessWithDebugPrivilege(0x0410, false, ExitedProcessId()).IsOpen());
    // PROCESS_VM_WRITE cannot be granted: the handle reads only.
    EXPECT_FALSE(OpenProcessWithDebugPrivilege(0x0410 | 0x0020, false, dwSelf).IsOpen());
}

TEST(OpenProcessTest, AZombieHasNoMemoryToRead) {
    pid_t pid = fork();
    // The child leaves by _exit so that it neither runs the parent's exit handlers nor carries on
    // with the tests.
    if (pid == 0)
        _exit(0);
    // Waits for the exit but leaves the child unreaped.
    siginfo_t info{};
    // From here until waitpid the child is a zombie: its id still exists, but its address space is
    // gone.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(
        OpenProcessWithDebugPrivilege(0x0410, false, static_cast<std::uint32_t>(pid)).IsOpen());
    int nStatus = 0;
    // Reaps the child, which WNOWAIT had left in place.
    waitpid(pid, &nStatus, 0);
}

TEST(OpenProcessTest, HandleClosesItsDescriptorAndMovesOwnership) {
    CProcessHandle first = CProcessHandle::Open(static_cast<std::uint32_t>(getpid()), false);
    ASSERT_TRUE(first.IsOpen());
    CProcessHandle second = std::move(first);
    // Looks at the moved-from handle on purpose: it must have given up the descriptor, or both
    // objects would close it.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    // Counts this process's descriptors below 1024 whose link ends in "/mem", which is how an open
    // process memory file shows up.
    auto countOpenFds = [] {
        std::size_t nCount = 0;
        std::string strTarget;
        for (int fd = 0; fd < 1024; ++fd)
            if (ReadProcLink("/proc/self/fd/" + std::to_string(fd), strTarget) &&
                strTarget.ends_with("/mem"))
                ++nCount;
        return nCount;
    };
    // Taken after the move, so the drop by exactly one belongs to the single descriptor that
    // second owns.
    std::size_t nBefore = countOpenFds();
    second.Close();
    EXPECT_EQ(countOpenFds(), nBefore - 1);
}

TEST(AdjustProcPrivilegeTest, ReportsAndLogsAProcessThatCannotBeOpened) {
    CLogCapture log;
    const std::uint32_t dwGone = ExitedProcessId();
    EXPECT_FALSE(AdjustProcPrivilege(dwGone, kDebugPrivilege, true));
    // ElementsAre with one matcher demands exactly one log line, and it must name the id that
    // could not be opened.
    EXPECT_THAT(log.Lines(),
                ElementsAre(MatchesRegex("\\*\\*\\* Error \\*\\*\\*  cmn/memory/process/"
                                         "oxl_Privilege\\(27\\): In AdjustProcPrivilege\\. "
                                         "GetOpenProcess failed! pid : " +
                                         std::to_string(dwGone))));
}

TEST(AdjustProcPrivilegeTest, UnknownPrivilegeIsNotHeldAndNotLogged) {
    CLogCapture log;
    EXPECT_FALSE(
        AdjustProcPrivilege(static_cast<std::uint32_t>(getpid()), "SeShutdownPrivilege", true));
    // Asking for no privilege at all is refused in the same quiet way. Only the process that could
    // not be opened, in the test above, leaves a log line.
    EXPECT_FALSE(AdjustProcPrivilege(static_cast<std::uint32_t>(getpid()), nullptr, true));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(HasEffectiveCapabilityTest, ReadsTheEffectiveSetOnly) {
    struct CCase {
        const char* pszStatus;
        bool bHeld;
    };
    // Bit 19 is the mask 0x80000, so 0x40000, which is bit 18, does not count. The long mask
    // 0x1fffeffffff lacks bit 24 but has bit 19. A line without a valid number, or no CapEff line
    // at all, means not held.
    const CCase cases[] = {
        {"Name:\tx\nCapPrm:\t0000000000080000\nCapEff:\t0000000000080000\n", true},
        {"CapEff:\t000001fffeffffff\n", true},
        // Permitted but not effective.
        {"CapPrm:\t0000000000080000\nCapEff:\t0000000000000000\n", false},
        {"CapEff:\t0000000000040000\n", false},
        {"CapEff:\tzz\n", false},
        {"CapEff:\n", false},
        {"Name:\tx\n", false},
        {"", false},
    };
    for (const CCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszStatus);
        EXPECT_EQ(HasEffectiveCapability(testCase.pszStatus, 19), testCase.bHeld);
    }
    // The mask has 64 bits, so numbers outside 0 to 63 must be refused even when every bit is set;
    // shifting a 64-bit value by 64 or by -1 is undefined in C++.
    EXPECT_FALSE(HasEffectiveCapability("CapEff:\tffffffffffffffff\n", 64));
    EXPECT_FALSE(HasEffectiveCapability("CapEff:\tffffffffffffffff\n", -1));
}
} // namespace
