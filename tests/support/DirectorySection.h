#pragma once
// Adds a section holding one directory's bytes and points the data directory
// entry at them, for the builders of the directories beyond
// exports, imports and relocations.

#include "PeBuilder.h"

#include <string>

// Returns the section's index.
std::size_t AddDirectorySection(CPeBuilder& builder, int nDirectory, std::uint32_t dwRva,
                                ByteVector bytes, std::uint32_t dwDirectorySize,
                                std::string strName);
