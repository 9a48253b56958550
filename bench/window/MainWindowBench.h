#pragma once
// The main window benchmarks keep one window with the bench DLL for the whole
// run; it goes before the QApplication does.
void ReleaseMainWindowBench();
