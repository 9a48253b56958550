#pragma once
// How the system's own text files end their lines: "\n" on POSIX, "\r\n" on
// Windows, as its profile files have them. Readers take either.

#include <string_view>

std::string_view TextLineEnd();
