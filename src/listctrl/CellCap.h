#pragma once
// The longest text a cell holds. Cells show names, lines and values read out
// of the file; the longest of real files are decorated names of a few
// thousand bytes, and a note may hold a whole name of the 4 KiB that names
// are cut at. Without a cap, one forged manifest line or version string
// reaching into an image's zero-filled pages would be a cell of gigabytes.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxCellBytes = 0x2000;
// Follows a text cut at the cap.
inline constexpr std::string_view kCellCutMark = "…";

// The text, or its first bytes up to the cap (never half a UTF-8 sequence)
// and kCellCutMark in strOwned when it is longer.
std::string_view CapCellText(std::string_view text, std::string& strOwned);
// The same in place.
void CapCellText(std::string& strText);
