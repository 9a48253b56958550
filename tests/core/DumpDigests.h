#pragma once
// The bytes lumvex-dump --all writes for known files, kept as digests: the
// outputs of the broken images reach 90 MB, too much to commit. Any change in
// a single byte of the text or the JSON shows as a changed digest.

#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

// FNV-1a over the bytes, 64 bits, and the length: "0123456789abcdef:LENGTH".
std::string DigestText(std::string_view bytes);

// The same digest of everything written to it, keeping none of it: for an
// output too large to hold.
class CDigestBuffer : public std::streambuf {
public:
    std::string Digest() const;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char_type* pText, std::streamsize cb) override;

private:
    void Add(std::string_view bytes);

    std::uint64_t m_qwHash = 0xCBF29CE484222325ULL;
    std::uint64_t m_cbSize = 0;
};

// The JSON names the source in its first member; the path of a temporary file
// differs on every run (and its separators by system), so it is replaced by
// "FILE" before the digest.
std::string JsonWithoutPath(std::string strJson);

// Checks the digests of both outputs of one broken image against
// tests/checksums/dump-all.txt (the fixtures have their golden outputs).
// With LUMVEX_RECORD_DUMP_DIGESTS naming a file, appends the case's line there
// instead, and writes both outputs beside it (FILE.CASE.txt, FILE.CASE.json).
void ExpectKnownDumpBytes(const std::string& strCase, std::string_view text, std::string_view json);
// The same for digests made elsewhere (no outputs are written beside the list).
void ExpectKnownDumpDigests(const std::string& strCase, const std::string& strText,
                            const std::string& strJson);
