#pragma once
// Lays a PE file out in memory the way a loader maps it: headers at offset 0,
// each section's raw data at its VirtualAddress, zeros everywhere else.

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads len bytes at a file offset into dest; false when they are not all there.
using FileReadAt = std::function<bool(std::uint64_t offset, std::size_t len, std::uint8_t* dest)>;

struct CImageLayoutPlan {
    std::uint32_t dwSizeOfImage = 0;
};

// Checks the headers of a file of cbFile bytes as a loader would. 0 and the plan
// when the file can be laid out; -2 when a loader would refuse it.
std::int32_t PlanImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             CImageLayoutPlan& plan);
// Copies headers and sections into a zeroed buffer of plan.dwSizeOfImage bytes.
// -2 when the file cannot be read or a section's data runs past its end.
std::int32_t CopyImageLayout(const FileReadAt& readAt, std::uint64_t cbFile,
                             const CImageLayoutPlan& plan, std::uint8_t* pBuffer);
