#pragma once
// A dialog from a template of the resources: one window procedure that hands
// every message to the object, run modally (DialogBoxParamW) or created
// modeless, for the application's own message loop and for the tests. A
// dialog with an owner opens centred over it, once its OnInitDialog is done.

#include <windows.h>

class CDialogBase {
public:
    explicit CDialogBase(int nTemplateId) : m_nTemplateId(nTemplateId) {}
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // The dialog's result: what End was given, or -1 when it could not be created.
    INT_PTR DoModal(HWND hParent);
    // The window, or null when the template could not be made into one.
    HWND Create(HWND hParent);
    // Ends a modal run with the result, or destroys a modeless dialog.
    void End(INT_PTR nResult);

    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetDlgItem(int nId) const { return ::GetDlgItem(m_hWnd, nId); }
    INT_PTR DialogResult() const { return m_nResult; }
    bool IsEnded() const { return m_bEnded; }

protected:
    // The dialog's messages; false leaves a message to the dialog manager.
    virtual bool OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) = 0;
    // False when it set the focus itself; true lets the dialog manager choose.
    virtual bool OnInitDialog() { return true; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

    int m_nTemplateId;
    HWND m_hWnd = nullptr;
    bool m_bModal = false;
    bool m_bEnded = false;
    INT_PTR m_nResult = -1;
};

// The instance whose resources the dialogs and menus come from.
HINSTANCE ResourceInstance();
