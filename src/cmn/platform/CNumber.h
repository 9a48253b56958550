#pragma once
// Decimal fractions written with a '.', whatever the user's locale says.

// strtod in the "C" locale: leading blanks, a sign, digits, a '.', an exponent;
// what follows is ignored; 0 when nothing is a number.
double ParseCDouble(const char* pszText);
