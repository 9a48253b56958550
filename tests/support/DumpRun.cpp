/*
 * Runs the dump tool in place of any program the call names, and splits output into lines.
 */
#include "DumpRun.h"

#include <sstream>

CDumpRun RunDumpWith(CProgramCall call) {
    call.m_strExe = LUMVEX_DUMP_EXE;
    CDumpRun run;
    if (!RunProgram(call, run))
        ADD_FAILURE() << "cannot start " << LUMVEX_DUMP_EXE;
    return run;
}

std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> vecLines;
    std::istringstream in(strText);
    // Empty text gives no lines, and a final line end adds no empty one.
    for (std::string strLine; std::getline(in, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}
