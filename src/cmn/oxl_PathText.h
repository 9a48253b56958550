#pragma once
// Splitting a path into its directory and its file name, at the platform's
// separators (cmn/platform/PathSyntax.h).

#include <string>
#include <string_view>

// The part after the last separator; the whole text when there is none.
std::string FileNameOfPath(std::string_view strPath);
// Everything up to and including the last separator; empty when there is none.
std::string DirectoryPartOf(std::string_view strPath);
