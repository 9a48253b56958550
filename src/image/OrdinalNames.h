#pragma once
// The names of functions that ws2_32, wsock32 and oleaut32 export by ordinal,
// as those DLLs' export tables give them (written at build time from Wine's
// DLLs), for the imphash of an import by ordinal.

#include <string>
#include <string_view>

// "closesocket" for ("ws2_32.dll", 3); "ord%u" for any other ordinal or DLL.
// The DLL name is matched lower-cased, extension included.
std::string OrdinalImportName(std::string_view strDllLower, unsigned nOrdinal);
