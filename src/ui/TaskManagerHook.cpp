// The task manager button's place in the main window; it opens nothing until
// the process browser hands modules over.

#include "ui/LumvexDlg.h"

void CLumvexDlg::OnTaskManager() {}
