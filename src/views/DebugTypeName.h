#pragma once
// The names of the debug directory's entry types, as the tree and the view show them.

#include <cstdint>
#include <string>

// "CODEVIEW", "POGO", ...; the number in decimal for a type without a name.
std::string DebugTypeName(std::uint32_t dwType);
