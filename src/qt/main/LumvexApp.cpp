#include "qt/main/LumvexApp.h"

#include "qt/main/LumvexDlg.h"

#include <QTimer>

bool CLumvexApp::InitInstance() {
    CLumvexDlg dlg;
    // Initialised once the window is up, so a failed load's message box has
    // its window behind it.
    QTimer::singleShot(0, &dlg, &CLumvexDlg::OnInitDialog);
    dlg.exec();
    return false;
}
