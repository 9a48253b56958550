// Toolhelp, OpenProcess and ReadProcessMemory on a running 32-bit program: the
// process and module lists find it and its DLL with the right base and size,
// and the copy of each is the image the loader made, import address table
// filled with the loader's addresses.

#include "Fixtures.h"
#include "LogCapture.h"
#include "PeLayout.h"
#include "TargetProcess.h"

#include "cmn/AsciiCase.h"
#include "cmn/memory/process/oxl_Process.h"
#include "image/PeImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
using ::testing::Contains;
using ::testing::HasSubstr;

// Compared exactly, letter case included, with the names the process and module lists report; only
// the FindModule lookup ignores case.
constexpr const char* kTargetExeName = "lumvex_test_target.exe";
constexpr const char* kTargetDllName = LUMVEX_TEST_TARGET_DLL_NAME;

// Keeps the program's path up to and including its last slash of either kind, so "C:/b/x.exe"
// gives "C:/b/" plus the DLL name. Without a slash, npos + 1 wraps to 0 and the bare DLL name is
// left.
std::string TargetDllPath() {
    const std::string strExe = LUMVEX_TEST_TARGET_EXE;
    return strExe.substr(0, strExe.find_last_of("/\\") + 1) + kTargetDllName;
}

// The result points into the caller's list, so it holds only while that list lives unchanged. It
// is the first match, or null when no module has the name.
const ModuleEntry* FindModule(const ModEntryList& modules, const char* pszName) {
    auto it = std::find_if(modules.begin(), modules.end(), [&](const ModuleEntry& module) {
        return EqualsAsciiNoCase(module.m_strModule, pszName);
    });
    return it == modules.end() ? nullptr : &*it;
}

// SizeOfImage as the file's optional header says it, read with the loader.
std::uint32_t SizeOfImageOfFile(const std::string& strPath) {
    CPeImage file;
    // A file that does not load gives 0, which cannot equal the size of a loaded module, so the
    // comparing test fails instead of passing by accident.
    if (file.LoadFile(strPath.c_str()) != 0)
        return 0;
    return file.Reader()
        .U32(std::uint64_t{*file.GetOptionalHeader()} + pe_layout::optional_header::kSizeOfImage)
        .value_or(0);
}

// The zero-terminated text at an RVA of the image; empty when there is none.
std::string TextAt(const CPeImage& image, std::uint64_t qwRva) {
    const auto text = image.Reader().Text(qwRva, 256);
    return text ? std::string(text->strText) : std::string();
}

// Export name to function RVA, from the DLL's file.
std::map<std::string, std::uint32_t> ExportRvas(const std::string& strPath) {
    // An export name and its ordinal share one index, and the ordinal is in turn an index into the
    // function array: if vecOrdinals[0] is 1, name 0 belongs to vecFunctions[1]. Functions
    // exported without a name do not appear. A failed load gives an empty map, which the caller
    // has to check for.
    CPeImage dll;
    std::map<std::string, std::uint32_t> exports;
    if (dll.LoadFile(strPath.c_str()) != 0)
        return exports;
    std::vector<std::uint32_t> vecFunctions;
    std::vector<std::uint32_t> vecNames;
    std::vector<std::uint16_t> vecOrdinals;
    dll.GetExportFunctionRvas(vecFunctions);
    dll.GetExportNameRvas(vecNames);
    dll.GetExportNameOrdinals(vecOrdinals);
    for (std::size_t i = 0; i < vecNames.size() && i < vecOrdinals.size(); ++i)
        if (vecOrdinals[i] < vecFunctions.size())
            exports[TextAt(dll, vecNames[i])] = vecFunctions[vecOrdinals[i]];
    return exports;
}

// googletest builds a new fixture for each test, so the module list always belongs to that test's
// own target process. A failed assertion in SetUp keeps the test body from running.
class ProcessWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_target.IsRunning()) << "cannot start " << LUMVEX_TEST_TARGET_EXE;
        ASSERT_EQ(GetModEntryList(m_target.ProcessId(), m_modules), 0);
    }

    CTargetProcess m_target;
    ModEntryList m_modules;
};

TEST_F(ProcessWinTest, ProcessListHoldsTheTargetAndThisProgram) {
    ProcEntryList processes;
    ASSERT_EQ(GetProcEntryList(processes), 0);
    // Searched by process ID and not by name, since another run of the same target program may be
    // in the list too.
    auto itTarget = std::find_if(processes.begin(), processes.end(), [&](const ProcessEntry& e) {
        return e.m_dwProcessId == m_target.ProcessId();
    });
    ASSERT_NE(itTarget, processes.end());
    EXPECT_EQ(itTarget->m_strExeFile, kTargetExeName);
    EXPECT_THAT(itTarget->m_strExePath, HasSubstr(kTargetExeName));
    // Ascending by process ID; equal neighbours would also pass this check.
    EXPECT_TRUE(std::is_sorted(processes.begin(), processes.end(),
                               [](const ProcessEntry& left, const ProcessEntry& right) {
                                   return left.m_dwProcessId < right.m_dwProcessId;
                               }));
}

TEST_F(ProcessWinTest, ModulesAreTheExeAndItsDllBySizeOfImage) {
    const ModuleEntry* pExe = FindModule(m_modules, kTargetExeName);
    const ModuleEntry* pDll = FindModule(m_modules, kTargetDllName);
    ASSERT_NE(pExe, nullptr);
    ASSERT_NE(pDll, nullptr);
    // The expected size comes from the file on disk, so it does not depend on the module list
    // being tested.
    EXPECT_EQ(pExe->m_qwSize, SizeOfImageOfFile(LUMVEX_TEST_TARGET_EXE));
    EXPECT_EQ(pDll->m_qwSize, SizeOfImageOfFile(TargetDllPath()));
    EXPECT_NE(pExe->m_qwBaseAddress, 0u);
    EXPECT_TRUE(IsMainModule(*pExe));
    EXPECT_FALSE(IsMainModule(*pDll));
    EXPECT_THAT(pDll->m_strExePath, HasSubstr(kTargetDllName));
}

TEST_F(ProcessWinTest, FindProcessModuleIgnoresLetterCase) {
    ModuleEntry module;
    ASSERT_EQ(FindProcessModule(m_target.ProcessId(), "LUMVEX_TEST_TARGET.EXE", module), 0);
    // The entry carries the system's spelling of the name, not the upper-case one that was
    // searched for.
    EXPECT_EQ(module.m_strModule, kTargetExeName);
    // A live process without such a module gives this code, while a process that cannot be listed
    // gives kProcessListFailed, as the exited-process test shows.
    EXPECT_EQ(FindProcessModule(m_target.ProcessId(), "no-such-module.dll", module),
              kProcessListEmpty);
}

TEST_F(ProcessWinTest, CopyOfTheExeHasTheLoadersAddressesInItsImportTable) {
    const ModuleEntry* pExe = FindModule(m_modules, kTargetExeName);
    const ModuleEntry* pDll = FindModule(m_modules, kTargetDllName);
    ASSERT_TRUE(pExe != nullptr && pDll != nullptr);
    CPeImage copy;
    ASSERT_EQ(copy.LoadProcessMemory(m_target.ProcessId(), pExe->m_qwBaseAddress,
                                     static_cast<std::uint32_t>(pExe->m_qwSize)),
              0);
    EXPECT_EQ(copy.GetMode(), ImageMode::ProcessCopy);

    std::set<std::uint64_t> expected;
    for (const auto& [strName, dwRva] : ExportRvas(TargetDllPath()))
        expected.insert(pDll->m_qwBaseAddress + dwRva);
    ASSERT_EQ(expected.size(), 2u);

    ImportDescriptorList descriptors;
    ASSERT_GT(copy.GetImportDescriptors(descriptors), 0);
    std::set<std::uint64_t> filled;
    for (std::uint32_t descriptor : descriptors) {
        ImagePos name = copy.GetImportDllName(descriptor);
        if (!name || !EqualsAsciiNoCase(TextAt(copy, *name), kTargetDllName))
            continue;
        std::vector<std::uint64_t> values;
        copy.GetThunkValues(copy.GetFirstThunkArray(descriptor), values);
        filled.insert(values.begin(), values.end());
    }
    EXPECT_EQ(filled, expected);
}

TEST_F(ProcessWinTest, CopyOfTheDllShowsItsExports) {
    const ModuleEntry* pDll = FindModule(m_modules, kTargetDllName);
    ASSERT_NE(pDll, nullptr);
    CPeImage copy;
    ASSERT_EQ(copy.LoadProcessMemory(m_target.ProcessId(), pDll->m_qwBaseAddress,
                                     static_cast<std::uint32_t>(pDll->m_qwSize)),
              0);
    std::vector<std::uint32_t> vecNames;
    // Asserted as an exact count, so a further named export in target_dll.c breaks this test too.
    ASSERT_EQ(copy.GetExportNameRvas(vecNames), 2);
    std::vector<std::string> names;
    for (std::uint32_t dwRva : vecNames)
        names.push_back(TextAt(copy, dwRva));
    EXPECT_THAT(names, Contains("LumvexTargetAnswer"));
    EXPECT_THAT(names, Contains("LumvexTargetTwice"));
}

TEST_F(ProcessWinTest, UnreadableRangeGivesMinusThreeAndReadableBytesThatAreNoImageMinusFour) {
    // Wine reads reserved and PAGE_NOACCESS pages alike (its reads do not go
    // through the protection), so the unreadable range lies past the end of a
    // 32-bit process's address space, which no system lets a read reach.
    constexpr std::uint64_t kPastUserSpace = 0xFFFFE000;
    CPeImage copy;
    // The end of the range, 0xFFFFF000, still fits in 32 bits, so the failure comes from the read
    // and not from an address that wraps.
    EXPECT_EQ(copy.LoadProcessMemory(m_target.ProcessId(), kPastUserSpace, 0x1000), -3);
    EXPECT_FALSE(copy.IsLoaded());
    // The target's page begins with the byte 42 and is otherwise zero, so the read succeeds but
    // finds no "MZ" signature.
    EXPECT_EQ(copy.LoadProcessMemory(m_target.ProcessId(), m_target.DataPage(), 0x1000), -4);
    EXPECT_FALSE(copy.IsLoaded());
}

TEST(ProcessWinExitedTest, ExitedProcessGivesMinusOneAndTheLogLine) {
    const std::uint32_t dwProcessId = ExitedTargetProcessId();
    // Toolhelp takes process ID 0 to mean the calling process, so a zero here would list the test
    // program itself.
    ASSERT_NE(dwProcessId, 0u);
    // Has to exist before the failing call, or the line would be logged uncaptured.
    CLogCapture log;
    ModEntryList modules;
    EXPECT_EQ(GetModEntryList(dwProcessId, modules), kProcessListFailed);
    EXPECT_TRUE(modules.empty());
    const std::string strLine = "In GetModEntryList.\t\tCreateToolhelp32Snapshot failed! pid = " +
                                std::to_string(dwProcessId);
    // Asserted before Lines()[0] is used, so an empty log ends the test instead of being indexed.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("*** Error ***  cmn/memory/process/oxl_Process("));
    EXPECT_THAT(log.Lines()[0], HasSubstr(strLine));
    CPeImage copy;
    // Comes after the log checks, so nothing this call might log can change the line count. A
    // process that is gone gives -2, against -3 for an unreadable range in a live one.
    EXPECT_EQ(copy.LoadProcessMemory(dwProcessId, 0x400000, 0x1000), -2);
}
} // namespace
