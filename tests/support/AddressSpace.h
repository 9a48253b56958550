#pragma once
// Whether this test program can hold an image's buffer at all: a 32-bit
// process without the large-address-aware flag has no room for an image of
// 2 GiB or more, which its loader refuses (-2) as the system's own image
// mapping would. The table's images lie far below that or at 4 GiB, so the
// rule holds for the large-address-aware lumvex-dump.exe too.

#include "LittleEndian.h"

#include <cstdint>

// SizeOfImage of a built image whose headers are whole.
std::uint32_t SizeOfImageOf(const ByteVector& bytes);
// true for every image in a 64-bit program; in a 32-bit one, for images below 2 GiB.
bool FitsAddressSpace(const ByteVector& bytes, bool b32Bit = sizeof(void*) < 8);
