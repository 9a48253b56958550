#pragma once
// The user's order of texts, for sorting a list by a text column. The texts
// are UTF-8. POSIX: strcoll in the collation locale, which UseUserCollation
// takes from the environment (LC_ALL, LC_COLLATE, LANG). Windows:
// CompareStringEx with the user's locale on the UTF-16 texts (the narrow
// lstrcmpA would read UTF-8 in the ANSI code page and misorder it).

// Once at start, before the first sort; the number formats stay "C".
void UseUserCollation();
// -1, 0 or 1; case-sensitive, as lstrcmp compares.
int CollateTexts(const char* pszA, const char* pszB);
