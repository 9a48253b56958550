#pragma once
// Little-endian reads and writes on a byte vector, for building images and
// for checking built bytes without the parser.

#include <cstdint>
#include <string_view>
#include <vector>

using ByteVector = std::vector<std::uint8_t>;

// Writes grow the vector with zeros when they reach past its end.
void PutU8(ByteVector& bytes, std::uint64_t offset, std::uint8_t value);
void PutU16(ByteVector& bytes, std::uint64_t offset, std::uint16_t value);
void PutU32(ByteVector& bytes, std::uint64_t offset, std::uint32_t value);
void PutBytes(ByteVector& bytes, std::uint64_t offset, const ByteVector& data);
// The text's bytes followed by one zero.
void PutText(ByteVector& bytes, std::uint64_t offset, std::string_view text);

// Reads are for checking: a read past the end throws std::out_of_range.
std::uint16_t GetU16(const ByteVector& bytes, std::uint64_t offset);
std::uint32_t GetU32(const ByteVector& bytes, std::uint64_t offset);
// The zero-terminated text at offset (the rest of the vector when unterminated).
std::string_view GetText(const ByteVector& bytes, std::uint64_t offset);

// value rounded up to a multiple of alignment; an alignment of 0 leaves it.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment);
