#pragma once
// The text output: the tree indented, lists as tab-separated lines.

#include "DumpList.h"

#include <ostream>
#include <string>
#include <string_view>

// A tab, line feed, carriage return or backslash as \t, \n, \r or \\, so that
// every cell stays on its line and between its tabs.
std::string EscapeText(std::string_view strText);

void WriteTreeText(std::ostream& out, const CPeTreeContent& tree);
// The column titles, then one line per row.
void WriteListText(std::ostream& out, const CDumpedList& list);
// "## view KIND:INDEX result N" or "## detail KIND:INDEX:SELECTOR result N".
void WriteListCaption(std::ostream& out, const CDumpedList& list);
