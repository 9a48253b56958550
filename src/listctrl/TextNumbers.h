#pragma once
// The leading number of a text, read the way the C library's atoi and atof read
// it, but bounded by the view's length and independent of the user's locale.

#include <string>
#include <string_view>

// atoi: leading white space, an optional sign, then decimal digits up to the
// first other character; no digits give 0. Values beyond int saturate instead
// of overflowing.
int LeadingInt(std::string_view strText);

// atof in the "C" locale, so "1.5" is one and a half whatever LC_NUMERIC says
// (the GUI sets the user's locale at start-up). Text without a number gives 0.
double LeadingDouble(const char* pszText);
