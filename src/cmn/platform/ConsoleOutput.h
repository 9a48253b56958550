#pragma once
// Standard output and error carry UTF-8 bytes as they are. On Windows they are
// switched to binary, so "\n" is not written as "\r\n", and a console is told
// to show UTF-8 (code page 65001): `lumvex-dump.exe FILE --json > out.json`
// gives the bytes Linux gives. Nothing to do on POSIX.

void PrepareStandardOutput();

// Whether standard error is a terminal (a console), where a progress line may
// be rewritten in place.
bool IsStandardErrorTerminal();
