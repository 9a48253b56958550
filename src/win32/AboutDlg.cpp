/*
 * Shows the product's texts in a dialog and turns two buttons into addresses for the shell. The
 * constructor copies name and version, OnInitDialog writes them and the other texts into the
 * controls, and OnMessage routes commands until one of them calls End. OnWebPage and OnMail build
 * their addresses from the constants the buttons show, and both go out through OpenAddress.
 */
#include "win32/AboutDlg.h"

#include "ResourceIds.h"
#include "app/ProductInfo.h"
#include "app/ShellAddress.h"
#include "cmn/platform/WideText_win32.h"
#include "win32/WindowText.h"

#include <shellapi.h>

namespace {
// A '&' in an address is text, not a mnemonic.
std::string ButtonText(std::string_view strText) {
    // "a&b" becomes "a&&b", which a button draws as "a&b"; a single '&' would vanish and underline
    // the b.
    std::string strButton;
    for (const char ch : strText) {
        if (ch == '&')
            strButton += '&';
        strButton += ch;
    }
    return strButton;
}
} // namespace

CAboutDlg::CAboutDlg()
    : CDialogBase(IDD_ABOUTBOX), m_strProduct(product::kName), m_strVersion(product::kVersion) {}

bool CAboutDlg::OnInitDialog() {
    SetWindowTextUtf8(GetDlgItem(IDC_EDIT_PRODUCT), m_strProduct);
    SetWindowTextUtf8(GetDlgItem(IDC_EDIT_VERSION), m_strVersion);
    SetWindowTextUtf8(GetDlgItem(IDC_TEXT_LEGAL), product::kLegalNotice);
    SetWindowTextUtf8(GetDlgItem(IDC_TEXT_MOTTO), product::kMotto);
    SetWindowTextUtf8(GetDlgItem(IDC_BTN_WEBPAGE), ButtonText(product::kWebPage));
    SetWindowTextUtf8(GetDlgItem(IDC_BTN_MAIL), ButtonText(product::kMailAddress));
    // The OK button, not the product field with its text selected.
    ::SetFocus(GetDlgItem(IDOK));
    return false;
}

bool CAboutDlg::OnMessage(UINT nMsg, WPARAM wParam, LPARAM, LRESULT&) {
    if (nMsg == WM_CLOSE) {
        End(IDCANCEL);
        return true;
    }
    if (nMsg != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDC_BTN_WEBPAGE:
        OnWebPage();
        return true;
    case IDC_BTN_MAIL:
        OnMail();
        return true;
    case IDOK:
    case IDCANCEL:
        // The command id becomes the dialog's result, so DoModal's caller can tell IDOK from
        // IDCANCEL.
        End(LOWORD(wParam));
        return true;
    default:
        return false;
    }
}

void CAboutDlg::OnWebPage() {
    const std::string strUrl = MakeWebPageUrl(product::kWebPage);
    // An empty address opens nothing, yet OnMessage still counts the click as handled.
    if (!strUrl.empty())
        OpenAddress(strUrl);
}

void CAboutDlg::OnMail() {
    const std::string strUrl = MakeMailUrl(product::kMailAddress);
    if (!strUrl.empty())
        OpenAddress(strUrl);
}

void CAboutDlg::OpenAddress(const std::string& strUrl) {
    ::ShellExecuteW(nullptr, L"open", WideFromUtf8(strUrl).c_str(), nullptr, nullptr,
                    SW_SHOWDEFAULT);
}
