/*
 * Reads and writes little-endian values at offsets in a byte vector, one byte at a time, so the
 * host's byte order and alignment play no part. Each write first passes through Reserve, which
 * grows the vector, and each read through Require, which throws instead of growing.
 */
#include "LittleEndian.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
// Images the tests build are small; a write this far out is a slip in the test.
constexpr std::uint64_t kMaxGrowth = 256u << 20;

// The offset is compared first so that the subtraction cannot wrap, and the sum below stays within
// the limit. A count of 0 still grows the vector up to offset.
void Reserve(ByteVector& bytes, std::uint64_t offset, std::uint64_t count) {
    if (offset > kMaxGrowth || count > kMaxGrowth - offset)
        throw std::length_error("byte write at " + std::to_string(offset) + " is out of reach");
    if (offset + count > bytes.size())
        bytes.resize(offset + count, 0);
}

// Same order of tests as in Reserve: once offset is known to be within the vector, size minus
// offset cannot wrap.
void Require(const ByteVector& bytes, std::uint64_t offset, std::uint64_t count) {
    if (offset > bytes.size() || count > bytes.size() - offset)
        throw std::out_of_range("byte read at " + std::to_string(offset) + " leaves the image");
}
} // namespace

void PutU8(ByteVector& bytes, std::uint64_t offset, std::uint8_t value) {
    Reserve(bytes, offset, 1);
    bytes[offset] = value;
}

void PutU16(ByteVector& bytes, std::uint64_t offset, std::uint16_t value) {
    Reserve(bytes, offset, 2);
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(ByteVector& bytes, std::uint64_t offset, std::uint32_t value) {
    Reserve(bytes, offset, 4);
    for (unsigned i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutBytes(ByteVector& bytes, std::uint64_t offset, const ByteVector& data) {
    Reserve(bytes, offset, data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The closing zero is stored explicitly because the text may overwrite older bytes.
void PutText(ByteVector& bytes, std::uint64_t offset, std::string_view text) {
    Reserve(bytes, offset, text.size() + 1);
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    bytes[offset + text.size()] = 0;
}

std::uint16_t GetU16(const ByteVector& bytes, std::uint64_t offset) {
    Require(bytes, offset, 2);
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t GetU32(const ByteVector& bytes, std::uint64_t offset) {
    Require(bytes, offset, 4);
    std::uint32_t value = 0;
    // Goes from the highest byte down: 78 56 34 12 is read as 0x12345678.
    for (unsigned i = 4; i-- > 0;)
        value = (value << 8) | bytes[offset + i];
    return value;
}

// An offset equal to the size is allowed and gives an empty text. The view points into the vector,
// so a write that grows it can leave the view dangling.
std::string_view GetText(const ByteVector& bytes, std::uint64_t offset) {
    Require(bytes, offset, 0);
    const char* pBegin = reinterpret_cast<const char*>(bytes.data()) + offset;
    std::size_t cchAvail = bytes.size() - offset;
    std::size_t cch = 0;
    while (cch < cchAvail && pBegin[cch] != '\0')
        ++cch;
    return std::string_view(pBegin, cch);
}

// Works by remainder, so the alignment need not be a power of two: 0x30 to 0x200 adds 0x1D0.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
    if (alignment == 0)
        return value;
    std::uint64_t remainder = value % alignment;
    return remainder == 0 ? value : value + (alignment - remainder);
}
