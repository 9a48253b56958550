#include "win32/LumvexApp.h"

#include "win32/ListCommandView.h"
#include "win32/LumvexDlg.h"

#include <commctrl.h>
#include <objbase.h>

namespace {
// The main dialog's own loop, so that Enter can be swallowed before a control
// sees it and the modeless find dialog gets its keyboard.
void RunMainDialog(CLumvexDlg& dlg) {
    if (dlg.Create(nullptr) == nullptr)
        return;
    MSG msg;
    while (!dlg.IsEnded() && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (dlg.PreTranslateMessage(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
} // namespace

void PrepareWindowControls() {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                              ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&init);
    CListCommandView::FindReplaceMessage();
}

bool CLumvexApp::InitInstance() {
    PrepareWindowControls();
    // The shell's file icons want COM on this thread.
    const HRESULT hrCom = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        CLumvexDlg dlg;
        RunMainDialog(dlg);
    }
    if (SUCCEEDED(hrCom))
        ::CoUninitialize();
    return false;
}
