#include "views/DirectoryText.h"

#include "views/Formatting.h"

#include <algorithm>
#include <limits>

std::string ReadNameText(const CImageReader& image, std::uint64_t qwPos, CNameRule rule) {
    // The terminator counts against the scan, so allow one byte more than the name.
    if (auto text = image.Text(qwPos, rule.cchMax + 1))
        return std::string(*text);
    if (rule.eCut == NameCut::Unreadable)
        return kUnreadableCell;
    const std::uint64_t cchKept =
        std::min<std::uint64_t>(image.ItemsThatFit(qwPos, 1), rule.cchMax);
    auto bytes = image.Bytes(qwPos, cchKept);
    if (!bytes)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return FormatAddress(qwRva);
    return FormatAddress(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}
