#pragma once
// The name column of a thunk that imports by ordinal.

#include <cstdint>
#include <string>

// "序号 : 0x%08X (%d)" of the thunk's ordinal.
std::string OrdinalThunkText(std::uint64_t qwThunk);
