/*
 * Fetches /proc entries as strings: ProcPath builds the name, and ReadProcFile or ReadProcLink
 * turns it into file text or a link target. ReadProcFile reads until end of file or the cap. No
 * state is kept between calls.
 */
#include "cmn/platform/ProcFile_posix.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

bool ReadProcFile(const std::string& strPath, std::size_t cbMax, std::string& strText) {
    strText.clear();
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool bOk = true;
    bool bCut = false;
    char buffer[16384];
    for (;;) {
        ssize_t cbGot = read(fd, buffer, sizeof buffer);
        // A signal can interrupt read before a byte arrives; that is no failure, so the read is
        // tried again.
        if (cbGot < 0 && errno == EINTR)
            continue;
        if (cbGot < 0) {
            bOk = false;
            break;
        }
        if (cbGot == 0)
            break;
        std::size_t cbTake = static_cast<std::size_t>(cbGot);
        // strText never grows past cbMax, so the subtraction cannot wrap. With cbMax 4096 and a
        // first read of 5000 bytes, 4096 are kept and bCut is set; a file of exactly 4096 bytes is
        // not cut.
        if (cbTake > cbMax - strText.size()) {
            cbTake = cbMax - strText.size();
            bCut = true;
        }
        strText.append(buffer, cbTake);
        if (bCut)
            break;
    }
    close(fd);
    if (!bOk) {
        strText.clear();
        return false;
    }
    // A line cut in the middle could parse as a different, shorter line.
    if (bCut) {
        // With no line end in the kept part the text becomes empty, yet the call still returns
        // true.
        std::size_t nLastLineEnd = strText.find_last_of('\n');
        strText.resize(nLastLineEnd == std::string::npos ? 0 : nLastLineEnd + 1);
    }
    return true;
}

bool ReadProcLink(const std::string& strPath, std::string& strTarget) {
    char szTarget[PATH_MAX];
    ssize_t cch = readlink(strPath.c_str(), szTarget, sizeof szTarget);
    // A result that fills the buffer may have been cut.
    if (cch <= 0 || static_cast<std::size_t>(cch) >= sizeof szTarget)
        return false;
    // readlink writes no terminating zero, so its returned length must set the end.
    strTarget.assign(szTarget, static_cast<std::size_t>(cch));
    return true;
}

std::string ProcPath(std::uint32_t dwProcessId, const char* pszEntry) {
    return "/proc/" + std::to_string(dwProcessId) + "/" + pszEntry;
}
