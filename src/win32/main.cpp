#include "cmn/oxl_CommandLine.h"
#include "cmn/platform/Collation.h"
#include "cmn/platform/CommandLineArgs.h"
#include "win32/LumvexApp.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The arguments come from the system's UTF-16 command line, as UTF-8.
    SetCmdArgs(ProgramArguments(0, nullptr));
    // A heading click sorts texts as the user's locale orders them.
    UseUserCollation();
    CLumvexApp theApp;
    theApp.InitInstance();
    return 0;
}
