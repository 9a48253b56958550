// lumvex.exe itself, started with a fixture and watched from this process
// through window messages: its title, status line and tree, and the settings
// file its close box writes and Escape leaves alone.

#include "LumvexVersion.h"
#include "ResourceIds.h"
#include "cmn/platform/WideText_win32.h"
#include "win32/WindowText.h"

#include "Fixtures.h"
#include "TempFile.h"
#include "WindowGeometry.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Far above what Wine needs to start the program, even on a slow machine.
constexpr DWORD kStartMilliseconds = 60000;
constexpr DWORD kPollMilliseconds = 100;

std::string ReadFileText(const std::string& strPath) {
    std::ifstream file(std::filesystem::u8path(strPath), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& strPath, const std::string& strText) {
    std::ofstream file(std::filesystem::u8path(strPath), std::ios::binary | std::ios::trunc);
    file << strText;
}

// A control's text by WM_GETTEXT, which the system carries across processes
// (GetWindowText does not ask another process's controls).
std::string ControlText(HWND hWnd) {
    std::wstring strText(4096, L'\0');
    ::SendMessageW(hWnd, WM_GETTEXT, strText.size(), reinterpret_cast<LPARAM>(strText.data()));
    return Utf8FromWide(strText.c_str());
}

struct CWindowSearch {
    DWORD m_dwProcessId;
    int m_nControlId; // a control only the wanted dialog has
    HWND m_hWnd;
    int m_nOtherControlId = 0; // or this one, when not 0
};

BOOL CALLBACK FindVisibleWindow(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<CWindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    const bool bHasControl = ::GetDlgItem(hWnd, pSearch->m_nControlId) != nullptr ||
                             (pSearch->m_nOtherControlId != 0 &&
                              ::GetDlgItem(hWnd, pSearch->m_nOtherControlId) != nullptr);
    if (dwProcessId != pSearch->m_dwProcessId || !::IsWindowVisible(hWnd) || !bHasControl)
        return TRUE;
    pSearch->m_hWnd = hWnd;
    return FALSE;
}

// lumvex.exe running in its own process until the test ends it.
class CViewerProcess {
public:
    CViewerProcess(const std::string& strExe, const std::string& strArg) {
        std::wstring strCommand =
            L"\"" + WideFromUtf8(strExe) + L"\" \"" + WideFromUtf8(strArg) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!::CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &m_pi))
            return;
        ::CloseHandle(m_pi.hThread);
        // Ready once its main window shows and has loaded (the title names the file).
        for (DWORD dwWaited = 0; dwWaited < kStartMilliseconds; dwWaited += kPollMilliseconds) {
            CWindowSearch search{m_pi.dwProcessId, IDC_TREE_PE, nullptr};
            ::EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
            if (search.m_hWnd != nullptr &&
                GetWindowTextUtf8(search.m_hWnd).find('[') != std::string::npos) {
                m_hWnd = search.m_hWnd;
                return;
            }
            ::Sleep(kPollMilliseconds);
        }
    }
    ~CViewerProcess() {
        if (m_pi.hProcess == nullptr)
            return;
        if (!WaitForExit())
            ::TerminateProcess(m_pi.hProcess, 1);
        ::CloseHandle(m_pi.hProcess);
    }
    CViewerProcess(const CViewerProcess&) = delete;
    CViewerProcess& operator=(const CViewerProcess&) = delete;

    HWND Window() const { return m_hWnd; }
    // A visible dialog of the viewer with that control; null when none shows in time.
    HWND WaitForDialog(int nControlId, int nOtherControlId = 0) const {
        for (DWORD dwWaited = 0; dwWaited < kStartMilliseconds; dwWaited += kPollMilliseconds) {
            CWindowSearch search{m_pi.dwProcessId, nControlId, nullptr, nOtherControlId};
            ::EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
            if (search.m_hWnd != nullptr)
                return search.m_hWnd;
            ::Sleep(kPollMilliseconds);
        }
        return nullptr;
    }
    bool WaitForExit() const {
        return ::WaitForSingleObject(m_pi.hProcess, kStartMilliseconds) == WAIT_OBJECT_0;
    }

    // The text of a tree item, read through a buffer in the viewer's memory.
    std::string TreeItemText(HWND hTree, HTREEITEM hItem) const {
        constexpr int kChars = 256;
        const SIZE_T cbBlock = sizeof(TVITEMW) + kChars * sizeof(wchar_t);
        void* pRemote = ::VirtualAllocEx(m_pi.hProcess, nullptr, cbBlock, MEM_COMMIT | MEM_RESERVE,
                                         PAGE_READWRITE);
        if (pRemote == nullptr)
            return {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(pRemote) + sizeof(TVITEMW));
        item.cchTextMax = kChars;
        std::wstring strText(kChars, L'\0');
        if (::WriteProcessMemory(m_pi.hProcess, pRemote, &item, sizeof(item), nullptr) &&
            ::SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pRemote)))
            ::ReadProcessMemory(m_pi.hProcess, item.pszText, strText.data(),
                                kChars * sizeof(wchar_t), nullptr);
        ::VirtualFreeEx(m_pi.hProcess, pRemote, 0, MEM_RELEASE);
        return Utf8FromWide(strText.c_str());
    }

private:
    PROCESS_INFORMATION m_pi{};
    HWND m_hWnd = nullptr;
};

// lumvex.exe copied into a directory of its own, so its Config.ini is the test's.
std::string CopyViewer(const CTempDir& dir) {
    const std::string strExe = dir.FilePath("lumvex.exe");
    std::filesystem::copy_file(std::filesystem::u8path(LUMVEX_EXE),
                               std::filesystem::u8path(strExe));
    return strExe;
}
} // namespace

TEST(EndToEndTest, StartedWithAFileItShowsItsTitleStatusAndTree) {
    const std::string strPath = FixturePath("exports.dll");
    CViewerProcess viewer(LUMVEX_EXE, strPath);
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_EQ(GetWindowTextUtf8(viewer.Window()), "Lumvex " LUMVEX_VERSION " [" + strPath + "]");
    EXPECT_EQ(ControlText(::GetDlgItem(viewer.Window(), IDC_EDIT_STATUS)),
              "[文件路径 : " + strPath + "]  !!!!加载成功!!!!");
    HWND hTree = ::GetDlgItem(viewer.Window(), IDC_TREE_PE);
    // 头部 with DOS, NT, file, optional headers, data directories, 节头 and six
    // sections; 数据目录详细信息 with the export, import and relocation groups.
    EXPECT_GT(TreeView_GetCount(hTree), 10u);
    HTREEITEM hFirst = TreeView_GetRoot(hTree);
    EXPECT_EQ(viewer.TreeItemText(hTree, hFirst), "头部");
    EXPECT_EQ(viewer.TreeItemText(hTree, TreeView_GetNextSibling(hTree, hFirst)),
              "数据目录详细信息");
    ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(viewer.WaitForExit());
}

TEST(EndToEndTest, AChinesePathOnTheCommandLineReachesTheLoaderWhole) {
    CTempDir dir;
    const std::string strPath = dir.FilePath("导出表.dll");
    std::filesystem::copy_file(std::filesystem::u8path(FixturePath("exports.dll")),
                               std::filesystem::u8path(strPath));
    CViewerProcess viewer(LUMVEX_EXE, strPath);
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_EQ(GetWindowTextUtf8(viewer.Window()), "Lumvex " LUMVEX_VERSION " [" + strPath + "]");
    EXPECT_EQ(ControlText(::GetDlgItem(viewer.Window(), IDC_COMBO_PATH)), strPath);
    ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(viewer.WaitForExit());
}

TEST(EndToEndTest, OpenTakesTheFileChosenInTheSystemsDialog) {
    // The file name field of the system's open dialog: a combo box, or an edit.
    constexpr int kFileNameCombo = 0x47C;
    constexpr int kFileNameEdit = 0x480;
    CViewerProcess viewer(LUMVEX_EXE, FixturePath("hello.exe"));
    ASSERT_NE(viewer.Window(), nullptr);
    ::PostMessageW(::GetDlgItem(viewer.Window(), IDC_BTN_OPEN), BM_CLICK, 0, 0);
    HWND hOpen = viewer.WaitForDialog(kFileNameCombo, kFileNameEdit);
    ASSERT_NE(hOpen, nullptr);
    HWND hName = ::GetDlgItem(hOpen, kFileNameCombo);
    if (hName == nullptr)
        hName = ::GetDlgItem(hOpen, kFileNameEdit);
    // Typed as a user would: the full path with a drive and backslashes.
    std::wstring strPath(MAX_PATH, L'\0');
    strPath.resize(::GetFullPathNameW(WideFromUtf8(FixturePath("exports.dll")).c_str(), MAX_PATH,
                                      strPath.data(), nullptr));
    ::SendMessageW(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strPath.c_str()));
    ::PostMessageW(hOpen, WM_COMMAND, IDOK, 0);
    std::string strTitle;
    for (int i = 0; i < 100 && strTitle.find("exports.dll") == std::string::npos; ++i) {
        ::Sleep(kPollMilliseconds);
        strTitle = GetWindowTextUtf8(viewer.Window());
    }
    // The dialog gives the full path in the system's form.
    EXPECT_NE(strTitle.find("exports.dll]"), std::string::npos) << strTitle;
    EXPECT_EQ(ControlText(::GetDlgItem(viewer.Window(), IDC_EDIT_STATUS)).find("[文件路径 : "), 0u);
    EXPECT_NE(ControlText(::GetDlgItem(viewer.Window(), IDC_EDIT_STATUS)).find(" !!!!加载成功!!!!"),
              std::string::npos);
    ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(viewer.WaitForExit());
}

TEST(EndToEndTest, TheTaskManagerButtonRunsTheDialogOverTheMainWindow) {
    CViewerProcess viewer(LUMVEX_EXE, FixturePath("hello.exe"));
    ASSERT_NE(viewer.Window(), nullptr);
    ::PostMessageW(::GetDlgItem(viewer.Window(), IDC_BTN_TASKMGR), BM_CLICK, 0, 0);
    HWND hTask = viewer.WaitForDialog(IDC_LIST_PROCESS);
    ASSERT_NE(hTask, nullptr);
    EXPECT_EQ(GetWindowTextUtf8(hTask), "任务管理器");
    HWND hProcesses = ::GetDlgItem(hTask, IDC_LIST_PROCESS);
    const auto nProcesses = ::SendMessageW(hProcesses, LVM_GETITEMCOUNT, 0, 0);
    EXPECT_GT(nProcesses, 0);
    EXPECT_EQ(ControlText(::GetDlgItem(hTask, IDC_EDIT_PROCESS_COUNT)), std::to_string(nProcesses));
    // Modal: the main window takes no input until the task manager ends.
    EXPECT_FALSE(::IsWindowEnabled(viewer.Window()));
    ::PostMessageW(hTask, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 100 && ::IsWindow(hTask); ++i)
        ::Sleep(kPollMilliseconds);
    EXPECT_FALSE(::IsWindow(hTask));
    // Cancelled: the loaded file stays.
    EXPECT_EQ(GetWindowTextUtf8(viewer.Window()),
              "Lumvex " LUMVEX_VERSION " [" + FixturePath("hello.exe") + "]");
    ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(viewer.WaitForExit());
}

// The About box and the task manager open centred over the main window,
// wherever the user has moved it.
TEST(EndToEndTest, TheAboutBoxAndTheTaskManagerOpenCentredOverTheMainWindow) {
    CViewerProcess viewer(LUMVEX_EXE, FixturePath("hello.exe"));
    ASSERT_NE(viewer.Window(), nullptr);
    ::SetWindowPos(viewer.Window(), nullptr, 150, 100, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcMain{};
    ::GetWindowRect(viewer.Window(), &rcMain);
    ASSERT_EQ(rcMain.left, 150);
    const struct {
        int nButton;
        int nDialogControl; // a control only that dialog has
    } dialogs[] = {{IDC_BTN_ABOUT, IDC_TEXT_MOTTO}, {IDC_BTN_TASKMGR, IDC_LIST_PROCESS}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.nButton);
        ::PostMessageW(::GetDlgItem(viewer.Window(), dialog.nButton), BM_CLICK, 0, 0);
        HWND hDlg = viewer.WaitForDialog(dialog.nDialogControl);
        ASSERT_NE(hDlg, nullptr);
        RECT rcDlg{};
        ::GetWindowRect(hDlg, &rcDlg);
        EXPECT_LE(std::abs(DoubleCentre(rcDlg).x - DoubleCentre(rcMain).x), 2);
        EXPECT_LE(std::abs(DoubleCentre(rcDlg).y - DoubleCentre(rcMain).y), 2);
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 100 && ::IsWindow(hDlg); ++i)
            ::Sleep(kPollMilliseconds);
        EXPECT_FALSE(::IsWindow(hDlg));
    }
    ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(viewer.WaitForExit());
}

TEST(EndToEndTest, CloseBoxWritesTheHistoryAndEscapeLeavesItAlone) {
    CTempDir dir;
    const std::string strExe = CopyViewer(dir);
    const std::string strIni = dir.FilePath("Config.ini");
    const std::string strOld = "C:\\old\\a.dll";
    WriteFileText(strIni, "[FilePath]\r\nPath_1=" + strOld + "\r\n");
    const std::string strPath = FixturePath("hello.exe");
    {
        CViewerProcess viewer(strExe, strPath);
        ASSERT_NE(viewer.Window(), nullptr);
        ::PostMessageW(viewer.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_TRUE(viewer.WaitForExit());
    }
    EXPECT_EQ(ReadFileText(strIni), "[FilePath]\r\nPath_1=" + strOld + "\r\n");
    {
        CViewerProcess viewer(strExe, strPath);
        ASSERT_NE(viewer.Window(), nullptr);
        ::PostMessageW(viewer.Window(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(viewer.WaitForExit());
    }
    const std::string strText = ReadFileText(strIni);
    EXPECT_NE(strText.find("[Information]"), std::string::npos) << strText;
    const auto nFirst = strText.find("Path_1=" + strPath);
    const auto nSecond = strText.find("Path_2=" + strOld);
    EXPECT_NE(nFirst, std::string::npos) << strText;
    EXPECT_NE(nSecond, std::string::npos) << strText;
    EXPECT_LT(nFirst, nSecond);
}
