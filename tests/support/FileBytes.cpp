/*
 * Reads a whole file into memory, in binary mode so that line ends are not translated on Windows.
 */
#include "FileBytes.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

ByteVector ReadFileBytes(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        throw std::system_error(errno, std::generic_category(), "open " + strPath);
    return ByteVector(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
