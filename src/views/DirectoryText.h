#pragma once
// Texts the directory views share: names read out of the image, and the file
// address of an RVA that may lie past what 32 bits can hold.

#include "image/PeImage.h"
#include "views/ShortText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longest import, export or DLL name read. Decorated C++ names reach a few
// thousand characters; a longer run without a zero is garbage, and the cap
// keeps 65 536 rows over such a run from scanning gigabytes.
inline constexpr std::size_t kMaxSymbolNameLength = 0x1000;

// Follows a text cut at its cap: its bytes can be read, there are just more of them.
inline constexpr const char* kCutTextMark = "…";

// The text as read, with kCutTextMark behind it when it was cut.
std::string FormatImageText(const CImageText& text);

// The zero-terminated text at qwRva, its first kMaxSymbolNameLength bytes and
// kCutTextMark when it is longer, or kUnreadableCell when its terminator does
// not lie inside the buffer.
std::string ReadSymbolText(const CImageReader& image, std::uint64_t qwRva);
// The same as a view into the image buffer, valid while the image stays
// loaded; a cut name, which is no run of the buffer's bytes, is put into
// strCut and the view shows that.
std::string_view SymbolTextView(const CImageReader& image, std::uint64_t qwRva,
                                std::string& strCut);

// "0x%08X" of the file offset the section table gives for qwRva. A position
// beyond 32 bits lies in no section and is shown as it is.
std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva);
CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva);
