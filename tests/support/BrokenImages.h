#pragma once
// A table of deliberately broken PE files, made with the builder: forged
// header fields, overlapping sections, directories whose arrays, names and
// chains run into the end of the image buffer. The core, lumvex-dump and the
// window must each get through every one of them.

#include "LittleEndian.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct CBrokenImage {
    std::string m_strName; // letters and digits only, usable as a test name
    std::int32_t m_nLoad;  // what the loader must answer: 0, or -2 when it refuses the file
    std::function<ByteVector()> m_fnMake; // builds the file

    // The file, made on the first call and kept: test programs list every case
    // in every process, and each runs one or a few of them.
    const ByteVector& Bytes() const;

    mutable std::shared_ptr<const ByteVector> m_pBytes{};
};

// Test output names the case, not its bytes.
void PrintTo(const CBrokenImage& image, std::ostream* pOut);

// Built once; the same table every call. Listing it builds no file.
const std::vector<CBrokenImage>& BrokenImages();
