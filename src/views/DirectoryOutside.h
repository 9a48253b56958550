#pragma once
// A directory whose entry points past the image: its node's view says so in
// one row, as the certificate table's does for a table beyond the file,
// instead of showing nothing.

#include "image/PeImage.h"
#include "views/FieldRow.h"

#include <optional>

// The row "<table>不在映像之内，无法读取" with the entry's RVA and size, when
// data directory entry nDirectory holds an address and that address lies
// outside the image; none otherwise.
std::optional<FieldRow> DirectoryOutsideImageRow(const CPeImage& image, int nDirectory,
                                                 const char* pszTable, const char* pszStructure);
