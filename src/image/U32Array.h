#pragma once
// Arrays of 32- or 64-bit values that end in a zero entry (thunks, TLS callbacks).

#include "cmn/ImageReader.h"

#include <cstdint>
#include <vector>

// The entries of cbEntry bytes (4 or 8) at qwPos up to the first zero, the
// buffer's end (an entry must fit whole) or nLimit entries, whichever comes first.
std::vector<std::uint64_t> ReadZeroEndedValues(const CImageReader& image, std::uint64_t qwPos,
                                               std::uint32_t cbEntry, std::uint32_t nLimit);
// The non-zero entries of cbEntry bytes from qwPos up to the first zero or the
// buffer's end: what an array claims beyond a limit. Every step moves forward.
std::uint64_t CountNonZeroRun(const CImageReader& image, std::uint64_t qwPos,
                              std::uint32_t cbEntry = 4);
