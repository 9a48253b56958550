#pragma once
// The About box (template 100): product, version, the maker's notice, and two
// buttons that hand the web page and a mail address to the shell.

#include "win32/DialogBase.h"

#include <string>

class CAboutDlg : public CDialogBase {
public:
    CAboutDlg();

    void OnWebPage();
    void OnMail();

protected:
    bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    bool OnInitDialog() override;
    // Hands a checked address to the shell; the tests see it here.
    virtual void OpenAddress(const std::string& strUrl);

private:
    std::string m_strProduct;
    std::string m_strVersion;
};
