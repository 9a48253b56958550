#pragma once
// The few PE header fields the module list needs, read out of a process.

#include "cmn/memory/process/oxl_ProcessMaps.h"
#include "cmn/platform/ProcessHandle.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// "MZ", an e_lfanew inside the bytes, "PE", 0, 0 there, and the file header's
// Characteristics and the optional header's SizeOfImage inside the bytes too.
std::optional<ImageHeaderInfo> ParseImageHeader(const std::uint8_t* pBytes, std::size_t cbBytes);
// Reads the first page at qwBase and parses it; none when it cannot be read.
std::optional<ImageHeaderInfo> ReadImageHeader(const CProcessHandle& process, std::uint64_t qwBase,
                                               std::size_t cbPage);
