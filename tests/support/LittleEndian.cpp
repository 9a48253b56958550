#include "LittleEndian.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {
// Images the tests build are small; a write this far out is a slip in the test.
constexpr std::uint64_t kMaxGrowth = 256u << 20;

static_assert(kMaxGrowth <= SIZE_MAX);

// The offset as an index, once the write's end is within kMaxGrowth.
std::size_t Reserve(ByteVector& bytes, std::uint64_t offset, std::uint64_t count) {
    if (offset > kMaxGrowth || count > kMaxGrowth - offset)
        throw std::length_error("byte write at " + std::to_string(offset) + " is out of reach");
    const auto cbEnd = static_cast<std::size_t>(offset + count);
    if (cbEnd > bytes.size())
        bytes.resize(cbEnd, 0);
    return static_cast<std::size_t>(offset);
}

// The offset as an index, once the read lies within the vector.
std::size_t Require(const ByteVector& bytes, std::uint64_t offset, std::uint64_t count) {
    if (offset > bytes.size() || count > bytes.size() - offset)
        throw std::out_of_range("byte read at " + std::to_string(offset) + " leaves the image");
    return static_cast<std::size_t>(offset);
}
} // namespace

void PutU8(ByteVector& bytes, std::uint64_t offset, std::uint8_t value) {
    bytes[Reserve(bytes, offset, 1)] = value;
}

void PutU16(ByteVector& bytes, std::uint64_t offset, std::uint16_t value) {
    const std::size_t at = Reserve(bytes, offset, 2);
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(ByteVector& bytes, std::uint64_t offset, std::uint32_t value) {
    const std::size_t at = Reserve(bytes, offset, 4);
    for (unsigned i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutBytes(ByteVector& bytes, std::uint64_t offset, const ByteVector& data) {
    const std::size_t at = Reserve(bytes, offset, data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

void PutText(ByteVector& bytes, std::uint64_t offset, std::string_view text) {
    const std::size_t at = Reserve(bytes, offset, std::uint64_t{text.size()} + 1);
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    bytes[at + text.size()] = 0;
}

std::uint16_t GetU16(const ByteVector& bytes, std::uint64_t offset) {
    const std::size_t at = Require(bytes, offset, 2);
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t GetU32(const ByteVector& bytes, std::uint64_t offset) {
    const std::size_t at = Require(bytes, offset, 4);
    std::uint32_t value = 0;
    for (unsigned i = 4; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    return value;
}

std::string_view GetText(const ByteVector& bytes, std::uint64_t offset) {
    const std::size_t at = Require(bytes, offset, 0);
    const char* pBegin = reinterpret_cast<const char*>(bytes.data()) + at;
    std::size_t cchAvail = bytes.size() - at;
    std::size_t cch = 0;
    while (cch < cchAvail && pBegin[cch] != '\0')
        ++cch;
    return std::string_view(pBegin, cch);
}

std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
    if (alignment == 0)
        return value;
    std::uint64_t remainder = value % alignment;
    return remainder == 0 ? value : value + (alignment - remainder);
}
