/*
 * Hands the line to the debugger unchanged, adding no line end.
 */
#include "cmn/platform/DebugOutput.h"

#include <windows.h>

void WriteDebugOutput(const char* pszLine) {
    OutputDebugStringA(pszLine);
}
