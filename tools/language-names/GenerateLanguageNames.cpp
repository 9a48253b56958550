// Writes the C++ table of resource language names: for every language ID ICU
// maps to a locale, that locale's display name in Simplified Chinese. The
// window shows the same text on every platform because the table, not the
// running system's locale service, names the languages.
//
// usage: lumvex-language-names OUTPUT.cpp

#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {
// The language the names are written in.
constexpr const char* kDisplayLanguage = "zh";

// The locale ICU gives for an ID; none where it knows none. The neutral and
// default IDs (primary language 0) all come back as the root locale, which
// names no language.
std::optional<std::string> LocaleOfId(std::uint32_t dwId) {
    char szLocale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t cch = uloc_getLocaleForLCID(dwId, szLocale, sizeof szLocale, &status);
    if (U_FAILURE(status) || cch <= 0 || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    std::string strLocale(szLocale, static_cast<std::size_t>(cch));
    if (strLocale == "root")
        return std::nullopt;
    return strLocale;
}

std::optional<std::string> DisplayName(const std::string& strLocale) {
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t cch =
        uloc_getDisplayName(strLocale.c_str(), kDisplayLanguage, name,
                            static_cast<std::int32_t>(std::size(name)), &status);
    if (U_FAILURE(status) || cch <= 0 || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    char utf8[1024];
    std::int32_t cbUtf8 = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, static_cast<std::int32_t>(sizeof utf8), &cbUtf8, name, cch, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    return std::string(utf8, static_cast<std::size_t>(cbUtf8));
}

// A C++ string literal of UTF-8 text.
std::string Literal(const std::string& strText) {
    std::string strLiteral = "\"";
    for (char ch : strText) {
        if (ch == '"' || ch == '\\')
            strLiteral += '\\';
        strLiteral += ch;
    }
    return strLiteral + "\"";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lumvex-language-names OUTPUT.cpp\n";
        return 1;
    }
    std::string strTable;
    std::size_t nCount = 0;
    for (std::uint32_t dwId = 0; dwId <= 0xFFFF; ++dwId) {
        auto locale = LocaleOfId(dwId);
        auto name = locale ? DisplayName(*locale) : std::nullopt;
        if (!name)
            continue;
        char szId[8];
        std::snprintf(szId, sizeof szId, "0x%04X", static_cast<unsigned>(dwId));
        strTable += "    {" + std::string(szId) + ", " + Literal(*name) + "}, // " + *locale + "\n";
        ++nCount;
    }
    const std::string strOutput = argv[1];
    const std::string strTemporary = strOutput + ".tmp";
    {
        std::ofstream out(strTemporary, std::ios::binary | std::ios::trunc);
        out << "// Written by lumvex-language-names from ICU " U_ICU_VERSION
               " at build time: do not edit.\n"
               "// Each language ID ICU maps to a locale, with that locale's name in "
            << kDisplayLanguage
            << ",\n// in ascending order of the ID.\n\n"
               "#include \"views/LanguageNames.h\"\n\n"
               "const CLanguageName kIcuLanguageNames[] = {\n"
            << strTable << "};\n"
            << "const std::size_t kIcuLanguageNameCount = " << nCount << ";\n";
        if (!out.flush()) {
            std::cerr << "lumvex-language-names: cannot write " << strTemporary << "\n";
            return 1;
        }
    }
    // The build sees either the old table or the whole new one.
    if (std::rename(strTemporary.c_str(), strOutput.c_str()) != 0) {
        std::cerr << "lumvex-language-names: cannot replace " << strOutput << "\n";
        return 1;
    }
    return 0;
}
