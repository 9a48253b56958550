#include "cmn/platform/ConsoleOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

void PrepareStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Only a console has a code page to show bytes by; a file or pipe gets them as they are.
    DWORD dwMode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &dwMode) ||
        GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &dwMode))
        SetConsoleOutputCP(CP_UTF8);
}

bool IsStandardErrorTerminal() {
    DWORD dwMode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &dwMode) != 0;
}
