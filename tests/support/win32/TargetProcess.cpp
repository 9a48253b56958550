/*
 * Starts the test target with pipes on its standard input and output, and reads one line to learn
 * that it is up and which address it reports. The constructor keeps the write end of the input
 * pipe and the process handle. The destructor closes the pipe first, which gives the target its
 * end of input, then waits for the process and kills it if it overstays.
 */
#include "TargetProcess.h"

#include "cmn/platform/WideText_win32.h"

#include <windows.h>

#include <cstdlib>

namespace {
// Far above what Wine needs to start a small program, even on a slow machine.
constexpr DWORD kStartMilliseconds = 60000;

bool StartTarget(const wchar_t* pszArgs, HANDLE hInput, HANDLE hOutput, PROCESS_INFORMATION& pi) {
    std::wstring strCommand = L"\"" + WideFromUtf8(LUMVEX_TEST_TARGET_EXE) + L"\" " + pszArgs;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = hInput;
    startup.hStdOutput = hOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    return CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &pi) != 0;
}

// The "ready ADDRESS" line, read byte by byte so nothing after it is taken.
std::string ReadLine(HANDLE hOutput) {
    std::string strLine;
    char ch = 0;
    DWORD cbRead = 0;
    // Stops at the newline, at 256 characters or when the pipe ends, and returns what came so far.
    while (strLine.size() < 256 && ReadFile(hOutput, &ch, 1, &cbRead, nullptr) && cbRead == 1 &&
           ch != '\n')
        strLine += ch;
    return strLine;
}
} // namespace

CTargetProcess::CTargetProcess() {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE hChildInput = nullptr;
    HANDLE hInput = nullptr;
    HANDLE hOutput = nullptr;
    HANDLE hChildOutput = nullptr;
    if (!CreatePipe(&hChildInput, &hInput, &inheritable, 0))
        return;
    if (!CreatePipe(&hOutput, &hChildOutput, &inheritable, 0)) {
        CloseHandle(hChildInput);
        CloseHandle(hInput);
        return;
    }
    // Only the child's ends are inherited; ours must close for it to see the end.
    SetHandleInformation(hInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(hOutput, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION pi{};
    const bool bStarted = StartTarget(L"", hChildInput, hChildOutput, pi);
    CloseHandle(hChildInput);
    // Must close before ReadLine: with our copy of the write end open, a target that died early
    // would leave the read waiting forever.
    CloseHandle(hChildOutput);
    // Kept even when the start failed, so the destructor closes it.
    m_hInput = hInput;
    if (bStarted) {
        CloseHandle(pi.hThread);
        m_hProcess = pi.hProcess;
        m_dwProcessId = pi.dwProcessId;
        const std::string strLine = ReadLine(hOutput);
        // Skips the six characters of "ready " and reads hexadecimal: "ready 7F0000" gives
        // 0x7F0000. Text without digits gives 0, which leaves the target not ready.
        if (strLine.rfind("ready ", 0) == 0) {
            m_qwDataPage = std::strtoull(strLine.c_str() + 6, nullptr, 16);
            m_bReady = m_qwDataPage != 0;
        }
    }
    CloseHandle(hOutput);
}

CTargetProcess::~CTargetProcess() {
    if (m_hInput != nullptr)
        CloseHandle(m_hInput);
    if (m_hProcess != nullptr) {
        if (WaitForSingleObject(m_hProcess, kStartMilliseconds) == WAIT_TIMEOUT)
            TerminateProcess(m_hProcess, 1);
        CloseHandle(m_hProcess);
    }
}

std::uint32_t ExitedTargetProcessId() {
    PROCESS_INFORMATION pi{};
    if (!StartTarget(L"exit", GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), pi))
        return 0;
    WaitForSingleObject(pi.hProcess, kStartMilliseconds);
    // Once both handles are closed, nothing here keeps the ended process open; the id is just a
    // number left in pi.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return pi.dwProcessId;
}
