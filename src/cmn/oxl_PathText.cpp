/*
 * Cuts a path at its last separator, with the same search in both functions, so the directory part
 * and the file name together give back the whole path.
 */
#include "cmn/oxl_PathText.h"

#include "cmn/platform/PathSyntax.h"

std::string FileNameOfPath(std::string_view strPath) {
    const std::size_t nSeparator = strPath.find_last_of(kPathSeparators);
    return std::string(nSeparator == std::string_view::npos ? strPath
                                                            : strPath.substr(nSeparator + 1));
}

std::string DirectoryPartOf(std::string_view strPath) {
    const std::size_t nSeparator = strPath.find_last_of(kPathSeparators);
    // "a/b.txt" gives "a/".
    return nSeparator == std::string_view::npos ? std::string()
                                                : std::string(strPath.substr(0, nSeparator + 1));
}
