#pragma once
// The text output: the tree indented, lists as tab-separated lines.

#include "DumpList.h"
#include "OutBuffer.h"

#include <span>
#include <string>
#include <string_view>

// A tab, line feed, carriage return or backslash as \t, \n, \r or \\, so that
// every cell stays on its line and between its tabs.
std::string EscapeText(std::string_view strText);
// The same, written on; a text without any of them goes as it is.
void AppendEscapedText(COutBuffer& out, std::string_view strText);

// One line: the cells escaped, a tab between each two, a line feed at the end.
void WriteTextLine(COutBuffer& out, std::span<const std::string_view> cells);

void WriteTreeText(COutBuffer& out, const CPeTreeContent& tree);
// The column titles, then one line per row.
void WriteListText(COutBuffer& out, const CDumpedList& list);
// "## view KIND:INDEX result N" or "## detail KIND:INDEX:SELECTOR result N".
void WriteListCaption(COutBuffer& out, const CDumpedList& list);
