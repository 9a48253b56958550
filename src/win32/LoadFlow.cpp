// The ways a path reaches the loader, and the load itself with its report in
// the title, the status line and, on failure, a message box.

#include "win32/LumvexDlg.h"

#include "app/LoadFlow.h"
#include "app/MainDlgText.h"
#include "cmn/platform/WideText_win32.h"
#include "win32/WindowText.h"

#include <commdlg.h>

#include <array>

namespace {
// "*exe" has no dot on purpose: it matches every name ending in exe.
constexpr wchar_t kOpenFilter[] = L"PeFile(*.exe;*.dll)\0*exe;*.dll\0All File(*.*)\0*.*\0";
// Long enough for any path Windows opens.
constexpr DWORD kOpenPathChars = 32768;
} // namespace

void CLumvexDlg::ClearForNewImage() {
    m_treePe.DeleteAllNodes();
    {
        CListBulkChange bulk(m_viewPe);
        m_listPe.ResetList();
    }
    m_strTitle = BaseTitle();
    SetWindowTextUtf8(GetSafeHwnd(), m_strTitle);
    UpdateData(false);
}

void CLumvexDlg::LoadPeFile(const std::string& strPath) {
    CImageSource source;
    source.eKind = ImageSourceKind::File;
    source.strPath = strPath;
    if (ShowLoadReport(RunLoadFlow(source)))
        AddPathHistory(strPath);
    UpdateData(false);
}

CLoadReport CLumvexDlg::RunLoadFlow(const CImageSource& source) {
    return LoadImageSource(source, m_document.Image(), BaseTitle(), [this] { ClearForNewImage(); });
}

bool CLumvexDlg::ShowLoadReport(const CLoadReport& report) {
    m_strStatus = report.m_strStatus;
    if (report.m_bShowBox)
        ShowMessageBox(report.m_strBoxText, report.m_strBoxCaption);
    if (!report.IsLoaded())
        return false;
    SetWindowTextUtf8(GetSafeHwnd(), report.m_strTitle);
    m_treePe.BuildTree(m_document.Image());
    return true;
}

void CLumvexDlg::OnOpen() {
    if (const std::optional<std::string> strChosen = AskOpenFileName()) {
        m_strPath = *strChosen;
        UpdateData(false);
    }
    // Cancelled or not, whatever the path field shows is loaded.
    UpdateData(true);
    LoadPeFile(m_strPath);
}

std::optional<std::string> CLumvexDlg::AskOpenFileName() {
    std::wstring strFile(kOpenPathChars, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetSafeHwnd();
    ofn.lpstrFilter = kOpenFilter;
    ofn.lpstrFile = strFile.data();
    ofn.nMaxFile = kOpenPathChars;
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    if (!::GetOpenFileNameW(&ofn))
        return std::nullopt;
    return Utf8FromWide(strFile.c_str());
}

void CLumvexDlg::OnAnalyze() {
    UpdateData(true);
    LoadPeFile(m_strPath);
}
