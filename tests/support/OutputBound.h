#pragma once
// What lumvex-dump --all may write for a file at most: work in proportion to
// the file. Real files write under 90 times their size; a walk or decoder
// that shows the same bytes from many places passes it long before the
// output reaches gigabytes.

#include <cstdint>

inline constexpr std::uint64_t kOutputBytesPerFileByte = 128;
inline constexpr std::uint64_t kOutputBytesOverAnyFile = 16 * 1024 * 1024;

inline constexpr std::uint64_t OutputBound(std::uint64_t cbFile) {
    return kOutputBytesPerFileByte * cbFile + kOutputBytesOverAnyFile;
}
