#include "JobRun.h"

#include "TempFile.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

#include <psapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
constexpr int kStartTries = 3;
constexpr DWORD kStartRetryMilliseconds = 250;

// The quoting CommandLineToArgvW undoes: backslashes count only before a quote.
std::wstring QuoteArgument(const std::wstring& strArg) {
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!strArg.empty() && strArg.find_first_of(L" \t\"") == std::wstring::npos)
        return strArg;
    std::wstring strQuoted = L"\"";
    std::size_t nBackslashes = 0;
    for (wchar_t ch : strArg) {
        if (ch == L'\\') {
            ++nBackslashes;
            continue;
        }
        // One backslash before a quote becomes three: two for itself and one to escape the quote.
        // Before other characters the run is copied as it stands.
        strQuoted.append(ch == L'"' ? nBackslashes * 2 + 1 : nBackslashes, L'\\');
        nBackslashes = 0;
        strQuoted += ch;
    }
    strQuoted.append(nBackslashes * 2, L'\\');
    return strQuoted + L"\"";
}

HANDLE OpenOutputFile(const std::string& strPath) {
    // The handle must be inheritable for the child to use it as its standard output or error.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(WideFromUtf8(strPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadText(const std::string& strPath) {
    std::ifstream in(std::filesystem::path(WideFromUtf8(strPath)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HANDLE CreateBoundedJob(std::size_t cbCommitLimit) {
    HANDLE hJob = CreateJobObjectW(nullptr, nullptr);
    if (hJob == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last job handle also ends whatever still runs in the job, such as processes the
    // child started.
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    limits.ProcessMemoryLimit = cbCommitLimit;
    SetInformationJobObject(hJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return hJob;
}

std::size_t PeakCommitOf(HANDLE hJob) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    return hJob != nullptr && QueryInformationJobObject(hJob, JobObjectExtendedLimitInformation,
                                                        &info, sizeof info, nullptr)
               ? info.PeakProcessMemoryUsed
               : 0;
}

std::size_t PeakResidentOf(HANDLE hProcess) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return K32GetProcessMemoryInfo(hProcess, &counters, sizeof counters)
               ? counters.PeakWorkingSetSize
               : 0;
}
} // namespace

CJobRun RunInJob(const std::string& strExe, const std::vector<std::string>& vecArgs,
                 unsigned nSeconds, std::size_t cbCommitLimit) {
    CJobRun run;
    CTempDir dir;
    const std::string strOutPath = dir.FilePath("out");
    const std::string strErrPath = dir.FilePath("err");
    std::wstring strCommand = QuoteArgument(WideFromUtf8(strExe));
    for (const std::string& strArg : vecArgs)
        strCommand += L" " + QuoteArgument(WideFromUtf8(strArg));

    HANDLE hOut = OpenOutputFile(strOutPath);
    HANDLE hErr = OpenOutputFile(strErrPath);
    HANDLE hJob = CreateBoundedJob(cbCommitLimit);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = hOut;
    startup.hStdError = hErr;
    PROCESS_INFORMATION process{};
    // Under load Wine's process start now and then fails with ERROR_INTERNAL_ERROR
    // and succeeds when asked again; any other failure is the test's to see.
    for (int nTry = 0; nTry < kStartTries; ++nTry) {
        run.m_bStarted = hOut != INVALID_HANDLE_VALUE && hErr != INVALID_HANDLE_VALUE &&
                         CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process);
        if (run.m_bStarted)
            break;
        run.m_dwStartError = GetLastError();
        if (run.m_dwStartError != ERROR_INTERNAL_ERROR)
            break;
        Sleep(kStartRetryMilliseconds);
    }
    CloseHandle(hOut);
    CloseHandle(hErr);
    if (run.m_bStarted) {
        // In the job before it runs a single instruction.
        if (hJob != nullptr)
            AssignProcessToJobObject(hJob, process.hProcess);
        ResumeThread(process.hThread);
        if (WaitForSingleObject(process.hProcess, nSeconds * 1000u) == WAIT_TIMEOUT) {
            run.m_bTimedOut = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &run.m_dwExitCode);
        run.m_cbPeakResident = PeakResidentOf(process.hProcess);
        run.m_cbPeakCommit = PeakCommitOf(hJob);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (hJob != nullptr)
        CloseHandle(hJob);
    run.m_strOut = ReadText(strOutPath);
    run.m_strErr = ReadText(strErrPath);
    return run;
}
