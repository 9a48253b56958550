#include "views/DirectoryText.h"

#include "views/Formatting.h"

#include <limits>

std::string FormatImageText(const CImageText& text) {
    std::string strText(text.strText);
    if (text.bCut)
        strText += kCutTextMark;
    return strText;
}

std::string ReadSymbolText(const CImageReader& image, std::uint64_t qwRva) {
    auto text = image.Text(qwRva, kMaxSymbolNameLength);
    return text ? FormatImageText(*text) : std::string(kUnreadableCell);
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return FormatAddress(qwRva);
    return FormatAddress(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}
