#pragma once
// What a window draws for a cell: the row's text on one line. A row is one
// line high, so a text with line breaks (a manifest line, a string-table
// string) would show its first line alone; each break is drawn as a mark
// instead. The rows themselves, and so copies and the dump, keep the text.

#include <string>
#include <string_view>

// Drawn for "\r\n", "\n" or "\r": U+21B5 DOWNWARDS ARROW WITH CORNER LEFTWARDS.
inline constexpr std::string_view kLineBreakMark = "\xE2\x86\xB5";

bool HasLineBreak(std::string_view text);
// The text with each line break replaced by kLineBreakMark.
std::string SingleLineText(std::string_view text);
