#pragma once
// UTF-8 inside, UTF-16 at every Win32 call: the ...W functions take any name,
// where the ...A ones would lose what the system code page cannot hold.

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view strText);
std::string Utf8FromWide(std::wstring_view strText);
// The errno value nearest to a Win32 error code, for callers that test errno.
int ErrnoOfWin32Error(unsigned long dwError);
