#include "cmn/platform/ConsoleOutput.h"

#include <unistd.h>

void PrepareStandardOutput() {}

bool IsStandardErrorTerminal() {
    return isatty(STDERR_FILENO) == 1;
}
