#pragma once
// The process's resident memory, for the benchmarks that check a load touches
// only the pages it fills.

#include <cstdint>

// VmRSS of this process in bytes; 0 when /proc cannot tell.
std::uint64_t ResidentBytes();
