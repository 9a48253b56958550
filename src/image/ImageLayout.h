#pragma once
// Lays a PE file out in memory the way the system's image mapping does: headers
// at offset 0, each section's raw data at its VirtualAddress, zeros everywhere
// else; or, for an image aligned below the page size, the file as it is.

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads len bytes at a file offset into dest; false when they are not all there.
using FileReadAt = std::function<bool(std::uint64_t offset, std::size_t len, std::uint8_t* dest)>;

struct CImageLayoutPlan {
    std::size_t cbBuffer = 0; // SizeOfImage rounded up to whole pages
};

// Checks the headers of a file of cbFile bytes as a loader would. 0 and the plan
// when the file can be laid out; -2 when a loader would refuse it.
std::int32_t PlanImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             CImageLayoutPlan& plan);
// Copies headers and sections into a zeroed buffer of plan.cbBuffer bytes.
// -2 when the file cannot be read or bytes a section copies are not in it.
std::int32_t CopyImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             const CImageLayoutPlan& plan, std::uint8_t* pBuffer);
