#pragma once
// Whether this test program can hold an image's buffer at all: a 32-bit
// process has no room for an image of 2 GiB or more, which its loader refuses
// (-2) as the system's own image mapping would.

#include "LittleEndian.h"

#include <cstdint>

// SizeOfImage of a built image whose headers are whole.
std::uint32_t SizeOfImageOf(const ByteVector& bytes);
// true for every image in a 64-bit program; in a 32-bit one, for images below 2 GiB.
bool FitsAddressSpace(const ByteVector& bytes, bool b32Bit = sizeof(void*) < 8);
