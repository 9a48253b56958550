#pragma once
// Columns of a list, set up from one text of headings and pixel widths such as
// "进程名, 120; 进程ID, 60;".

#include <string>
#include <string_view>
#include <vector>

enum class ColumnAlign { Left, Right, Center };

struct ListColumn {
    std::string m_strTitle;
    int m_nWidth = 0;
    ColumnAlign m_eAlign = ColumnAlign::Left;
};

// Each entry is a heading, ',', a width and ';' (the last ';' may be missing).
// Headings are kept verbatim, so every heading after the first starts with the
// blank that follows the previous ';'. A width is read as atoi reads it; a
// negative one is taken as 0, since a column cannot be narrower than nothing.
// Text after the last ';' that holds no ',' is ignored.
std::vector<ListColumn> ParseColumnSpec(std::string_view strSpec);
