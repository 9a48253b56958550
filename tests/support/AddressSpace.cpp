/*
 * Follows e_lfanew to the optional header's SizeOfImage; on 32 bits the largest value accepted is
 * 0x7FFFFFFF, so 0x80000000 is already too much.
 */
#include "AddressSpace.h"

#include "PeLayout.h"

namespace {
constexpr std::uint32_t kLargestImageFor32Bits = 0x7FFFFFFF;
} // namespace

std::uint32_t SizeOfImageOf(const ByteVector& bytes) {
    using namespace pe_layout;
    const std::uint64_t qwLfanew = GetU32(bytes, kLfanewOffset);
    return GetU32(bytes, qwLfanew + kOptionalHeaderOffset + optional_header::kSizeOfImage);
}

bool FitsAddressSpace(const ByteVector& bytes, bool b32Bit) {
    return !b32Bit || SizeOfImageOf(bytes) <= kLargestImageFor32Bits;
}
