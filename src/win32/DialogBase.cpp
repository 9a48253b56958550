/*
 * Ties a dialog window to its C++ object. The object's pointer travels through the creation
 * parameter to WM_INITDIALOG, is kept in DWLP_USER, and from then on leads each message to
 * OnMessage. Messages before WM_INITDIALOG find no pointer and go to the dialog manager.
 */
#include "win32/DialogBase.h"

#include "win32/WindowPlacement.h"

CDialogBase::~CDialogBase() {
    if (m_hWnd == nullptr || m_bModal)
        return;
    // The derived parts are gone: the messages of the window's end find no object.
    ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
    ::DestroyWindow(m_hWnd);
}

HINSTANCE ResourceInstance() {
    return ::GetModuleHandleW(nullptr);
}

INT_PTR CDialogBase::DoModal(HWND hParent) {
    m_bModal = true;
    m_bEnded = false;
    const INT_PTR nResult =
        ::DialogBoxParamW(ResourceInstance(), MAKEINTRESOURCEW(m_nTemplateId), hParent,
                          &CDialogBase::DialogProc, reinterpret_cast<LPARAM>(this));
    // The window is gone once the modal run returns, so the destructor must not find its handle.
    m_hWnd = nullptr;
    return nResult;
}

HWND CDialogBase::Create(HWND hParent) {
    m_bModal = false;
    m_bEnded = false;
    return ::CreateDialogParamW(ResourceInstance(), MAKEINTRESOURCEW(m_nTemplateId), hParent,
                                &CDialogBase::DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialogBase::End(INT_PTR nResult) {
    m_nResult = nResult;
    m_bEnded = true;
    if (m_hWnd == nullptr)
        return;
    if (m_bModal) {
        ::EndDialog(m_hWnd, nResult);
        return;
    }
    HWND hWnd = m_hWnd;
    // Cleared before the window is destroyed, so DialogProc no longer matches the handle and the
    // closing messages do not reach OnMessage.
    m_hWnd = nullptr;
    ::DestroyWindow(hWnd);
}

INT_PTR CALLBACK CDialogBase::DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CDialogBase* pDlg = nullptr;
    if (nMsg == WM_INITDIALOG) {
        pDlg = reinterpret_cast<CDialogBase*>(lParam);
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        pDlg->m_hWnd = hWnd;
        // OnInitDialog may call End, which clears m_hWnd of a modeless dialog; the comparison
        // below then skips centring a destroyed window.
        const bool bDefaultFocus = pDlg->OnInitDialog();
        // Sized by now, and not yet shown: an owned dialog opens over its owner.
        if (pDlg->m_hWnd == hWnd)
            CenterOverOwner(hWnd);
        return bDefaultFocus ? TRUE : FALSE;
    }
    pDlg = reinterpret_cast<CDialogBase*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    if (pDlg == nullptr || pDlg->m_hWnd != hWnd)
        return FALSE;
    LRESULT lResult = 0;
    if (!pDlg->OnMessage(nMsg, wParam, lParam, lResult))
        return FALSE;
    // Notifications give their result through the dialog's message result.
    ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}
