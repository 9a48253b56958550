/*
 * Scans /proc/self/status for the VmRSS line and scales its number to bytes, so 2048 kB gives
 * 2097152; if the file does not open or lacks the line, the loop runs out and the result is 0.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

std::uint64_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("VmRSS:", 0) != 0)
            continue;
        std::istringstream fields(strLine.substr(6));
        std::uint64_t qwKiB = 0;
        fields >> qwKiB; // the kernel always reports kB
        return qwKiB * 1024;
    }
    return 0;
}
