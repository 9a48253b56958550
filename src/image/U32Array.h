#pragma once
// Arrays of 32-bit values that end in a zero entry (thunks, TLS callbacks).

#include "cmn/ImageReader.h"

#include <cstdint>
#include <vector>

// The entries at qwPos up to the first zero, the buffer's end (an entry must
// fit whole) or nLimit entries, whichever comes first.
std::vector<std::uint32_t> ReadZeroEndedU32s(const CImageReader& image, std::uint64_t qwPos,
                                             std::uint32_t nLimit);
// The non-zero entries from qwPos up to the first zero or the buffer's end:
// what an array claims beyond a limit. Every step moves forward.
std::uint64_t CountNonZeroRun(const CImageReader& image, std::uint64_t qwPos);
