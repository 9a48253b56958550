// The path history's place in the main window. Until the history is kept,
// these do nothing: the combo box keeps only what the user types or opens.

#include "ui/LumvexDlg.h"

void CLumvexDlg::LoadPathHistory() {}

void CLumvexDlg::SavePathHistory() {}

void CLumvexDlg::AddPathHistory(const QString&) {}
