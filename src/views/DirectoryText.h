#pragma once
// Texts the directory views share: names read out of the image, and the file
// address of an RVA that may lie past what 32 bits can hold.

#include "image/NameBudget.h"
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
// The directories' name budgets count what the lists read with it.
static_assert(kMaxSymbolNameLength == kMaxShownNameLength);

// Follows a text cut at its cap: its bytes can be read, there are just more of them.
inline constexpr const char* kCutTextMark = "…";

// The text as read, with kCutTextMark behind it when it was cut.
std::string FormatImageText(const CImageText& text);

// What a name shows when no zero ends it inside the buffer.
enum class NameCut {
    Unreadable, // kUnreadableCell
    Keep,       // its bytes as far as the cap and the buffer go
};

struct CNameRule {
    std::size_t cchMax; // a longer name shows its first cchMax bytes and kCutTextMark
    NameCut eCut;
};
// An import, export or DLL name in a list or a note.
inline constexpr CNameRule kSymbolName{kMaxSymbolNameLength, NameCut::Unreadable};

// The name at qwPos: its bytes up to the first zero, by the rule.
std::string ReadNameText(const CImageReader& image, std::uint64_t qwPos, CNameRule rule);
// The same as a view, valid while the image stays loaded: into the image
// buffer, or into strOwned for a name cut at its cap, which is no run of the
// buffer's bytes.
std::string_view NameTextView(const CImageReader& image, std::uint64_t qwPos, CNameRule rule,
                              std::string& strOwned);

// "0x%08X" of the file offset the section table gives for qwRva. A position
// beyond 32 bits lies in no section and is shown as it is.
std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva);
CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva);
// The same for many RVAs near each other, through one hint.
CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva,
                           CPeImage::CRvaOffsetHint& hint);
