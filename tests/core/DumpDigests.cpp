/*
 * Turns dump outputs into short digests and compares them with a stored list, one pair per case.
 * Bytes reach the hash in one call through DigestText or piecemeal through the stream buffer; both
 * ways end in Add, so how an output is cut into writes does not change its digest.
 * LUMVEX_RECORD_DUMP_DIGESTS picks the mode: when set, a line is appended to the named file and
 * nothing is compared; when unset, the case is looked up in a map read once per process.
 */
#include "DumpDigests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {
constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

struct CDumpDigests {
    std::string m_strText;
    std::string m_strJson;
};

// One line per case: its name, the digest of the text, the digest of the JSON.
std::map<std::string, CDumpDigests> ReadDigests() {
    std::map<std::string, CDumpDigests> digests;
    // If the file can't be opened, the loop reads nothing and the map stays empty, so a later
    // lookup fails as a case without digests.
    std::ifstream in(LUMVEX_DUMP_DIGESTS_FILE);
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream fields(strLine);
        std::string strCase;
        CDumpDigests entry;
        // A line with fewer than three fields is skipped, and a case listed twice keeps its last
        // digests.
        if (fields >> strCase >> entry.m_strText >> entry.m_strJson)
            digests[strCase] = entry;
    }
    return digests;
}

const std::map<std::string, CDumpDigests>& KnownDigests() {
    static const std::map<std::string, CDumpDigests> s_digests = ReadDigests();
    return s_digests;
}
} // namespace

std::string DigestText(std::string_view bytes) {
    CDigestBuffer digest;
    digest.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return digest.Digest();
}

std::string CDigestBuffer::Digest() const {
    char szText[48];
    // Sixteen hex digits, a colon and at most twenty decimal digits make 37 characters, so the
    // buffer also has room for the terminator.
    std::snprintf(szText, sizeof szText, "%016llx:%llu", static_cast<unsigned long long>(m_qwHash),
                  static_cast<unsigned long long>(m_cbSize));
    return szText;
}

CDigestBuffer::int_type CDigestBuffer::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        const char chByte = traits_type::to_char_type(ch);
        Add(std::string_view(&chByte, 1));
    }
    return traits_type::not_eof(ch);
}

std::streamsize CDigestBuffer::xsputn(const char_type* pText, std::streamsize cb) {
    Add(std::string_view(pText, static_cast<std::size_t>(cb)));
    return cb;
}

void CDigestBuffer::Add(std::string_view bytes) {
    for (char ch : bytes) {
        // Without the cast, a signed char such as 0xE4 would widen to 0xFFFFFFFFFFFFFFE4 and
        // change the upper bits of the hash as well.
        m_qwHash ^= static_cast<unsigned char>(ch);
        m_qwHash *= kFnvPrime;
    }
    m_cbSize += bytes.size();
}

std::string JsonWithoutPath(std::string strJson) {
    // The object starts {"file":"PATH","load":..., PATH escaped as JSON.
    static constexpr std::string_view kHead = "{\"file\":\"";
    static constexpr std::string_view kNext = "\",\"load\":";
    if (!strJson.starts_with(kHead))
        return strJson;
    // A quote inside the path is escaped with a backslash, so the first match is the real end of
    // the path. Without a match the text is returned unchanged.
    const std::size_t nEnd = strJson.find(kNext, kHead.size());
    if (nEnd != std::string::npos)
        strJson.replace(kHead.size(), nEnd - kHead.size(), "FILE");
    return strJson;
}

void ExpectKnownDumpBytes(const std::string& strCase, std::string_view text,
                          std::string_view json) {
    if (const char* pszRecord = std::getenv("LUMVEX_RECORD_DUMP_DIGESTS")) {
        // The outputs themselves beside the list, to compare a changed one with.
        std::ofstream(std::string(pszRecord) + "." + strCase + ".txt", std::ios::binary) << text;
        std::ofstream(std::string(pszRecord) + "." + strCase + ".json", std::ios::binary) << json;
    }
    ExpectKnownDumpDigests(strCase, DigestText(text), DigestText(json));
}

void ExpectKnownDumpDigests(const std::string& strCase, const std::string& strText,
                            const std::string& strJson) {
    if (const char* pszRecord = std::getenv("LUMVEX_RECORD_DUMP_DIGESTS")) {
        std::ofstream out(pszRecord, std::ios::app);
        out << strCase << ' ' << strText << ' ' << strJson << '\n';
        return;
    }
    auto it = KnownDigests().find(strCase);
    ASSERT_NE(it, KnownDigests().end()) << "no digests kept for " << strCase;
    EXPECT_EQ(strText, it->second.m_strText) << "the text of --all changed";
    EXPECT_EQ(strJson, it->second.m_strJson) << "the JSON of --all changed";
}
