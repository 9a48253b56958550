#pragma once
// The names of resource languages, from the table the build writes with ICU
// (tools/language-names), so every platform shows the same text.

#include <cstddef>
#include <cstdint>

struct CLanguageName {
    std::uint16_t wId;
    const char* pszName; // UTF-8, in Simplified Chinese
};

// The generated table, in ascending order of wId.
extern const CLanguageName kIcuLanguageNames[];
extern const std::size_t kIcuLanguageNameCount;

// The name ICU gives the language ID; null where it knows none (the neutral
// and default IDs, whose primary language is 0, among them).
const char* IcuLanguageName(std::uint16_t wId);
