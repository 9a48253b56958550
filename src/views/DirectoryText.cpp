#include "views/DirectoryText.h"

#include "views/Formatting.h"

#include <limits>

std::string ReadSymbolText(const CImageReader& image, std::uint64_t qwRva) {
    // The terminator counts against the scan, so allow one byte more than the name.
    auto text = image.Text(qwRva, kMaxSymbolNameLength + 1);
    return text ? std::string(*text) : std::string(kUnreadableCell);
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return FormatAddress(qwRva);
    return FormatAddress(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}
