#include "DumpDigests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {
constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

struct CDumpDigests {
    std::string m_strText;
    std::string m_strJson;
};

// One line per case: its name, the digest of the text, the digest of the JSON.
std::map<std::string, CDumpDigests> ReadDigests() {
    std::map<std::string, CDumpDigests> digests;
    std::ifstream in(LUMVEX_DUMP_DIGESTS_FILE);
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream fields(strLine);
        std::string strCase;
        CDumpDigests entry;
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
    std::uint64_t qwHash = kFnvOffsetBasis;
    for (char ch : bytes) {
        qwHash ^= static_cast<unsigned char>(ch);
        qwHash *= kFnvPrime;
    }
    char szText[48];
    std::snprintf(szText, sizeof szText, "%016llx:%zu", static_cast<unsigned long long>(qwHash),
                  bytes.size());
    return szText;
}

std::string JsonWithoutPath(std::string strJson) {
    // The object starts {"file":"PATH","load":..., PATH escaped as JSON.
    static constexpr std::string_view kHead = "{\"file\":\"";
    static constexpr std::string_view kNext = "\",\"load\":";
    if (!strJson.starts_with(kHead))
        return strJson;
    const std::size_t nEnd = strJson.find(kNext, kHead.size());
    if (nEnd != std::string::npos)
        strJson.replace(kHead.size(), nEnd - kHead.size(), "FILE");
    return strJson;
}

void ExpectKnownDumpBytes(const std::string& strCase, std::string_view text,
                          std::string_view json) {
    const std::string strText = DigestText(text);
    const std::string strJson = DigestText(json);
    if (const char* pszRecord = std::getenv("LUMVEX_RECORD_DUMP_DIGESTS")) {
        std::ofstream out(pszRecord, std::ios::app);
        out << strCase << ' ' << strText << ' ' << strJson << '\n';
        // The outputs themselves beside the list, to compare a changed one with.
        std::ofstream(std::string(pszRecord) + "." + strCase + ".txt", std::ios::binary) << text;
        std::ofstream(std::string(pszRecord) + "." + strCase + ".json", std::ios::binary) << json;
        return;
    }
    auto it = KnownDigests().find(strCase);
    ASSERT_NE(it, KnownDigests().end()) << "no digests kept for " << strCase;
    EXPECT_EQ(strText, it->second.m_strText) << "the text of --all changed";
    EXPECT_EQ(strJson, it->second.m_strJson) << "the JSON of --all changed";
}
