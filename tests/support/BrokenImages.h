#pragma once
// A table of deliberately broken PE files, made with the builder: forged
// header fields, overlapping sections, directories whose arrays, names and
// chains run into the end of the image buffer. The core, lumvex-dump and the
// window must each get through every one of them.

#include "LittleEndian.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct CBrokenImage {
    std::string m_strName; // letters and digits only, usable as a test name
    ByteVector m_bytes;    // the file
    std::int32_t m_nLoad;  // what the loader must answer: 0, or -2 when it refuses the file
};

// Test output names the case, not its bytes.
void PrintTo(const CBrokenImage& image, std::ostream* pOut);

// Built once; the same table every call.
const std::vector<CBrokenImage>& BrokenImages();
