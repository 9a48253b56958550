// The tests' own main: the window reads its arguments from the core, as
// lumvex.exe's wWinMain hands them over.

#include "cmn/oxl_CommandLine.h"
#include "cmn/platform/CommandLineArgs.h"
#include "win32/LumvexApp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Only the program's path: the test options are no file to open.
    std::vector<std::string> vecArgs = ProgramArguments(argc, argv);
    vecArgs.resize(1);
    SetCmdArgs(std::move(vecArgs));
    PrepareWindowControls();
    return RUN_ALL_TESTS();
}
