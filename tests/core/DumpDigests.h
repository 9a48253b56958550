#pragma once
// The bytes lumvex-dump --all writes for known files, kept as digests: the
// outputs of the broken images reach 90 MB, too much to commit. Any change in
// a single byte of the text or the JSON shows as a changed digest.

#include <string>
#include <string_view>

// FNV-1a over the bytes, 64 bits, and the length: "0123456789abcdef:LENGTH".
std::string DigestText(std::string_view bytes);

// The JSON names the source in its first member; the path of a temporary file
// differs on every run (and its separators by system), so it is replaced by
// "FILE" before the digest.
std::string JsonWithoutPath(std::string strJson);

// Checks the digests of both outputs of one case against tests/checksums/dump-all.txt.
// With LUMVEX_RECORD_DUMP_DIGESTS naming a file, appends the case's line there
// instead, and writes both outputs beside it (FILE.CASE.txt, FILE.CASE.json).
void ExpectKnownDumpBytes(const std::string& strCase, std::string_view text, std::string_view json);
