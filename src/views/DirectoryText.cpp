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
    std::string strCut;
    return std::string(SymbolTextView(image, qwRva, strCut));
}

std::string_view SymbolTextView(const CImageReader& image, std::uint64_t qwRva,
                                std::string& strCut) {
    auto text = image.Text(qwRva, kMaxSymbolNameLength);
    if (!text)
        return kUnreadableCell;
    if (!text->bCut)
        return text->strText;
    // A cut name is its first bytes and the mark: a text of its own.
    strCut = FormatImageText(*text);
    return strCut;
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    return FileAddressText(image, qwRva).ToString();
}

CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return AddressText(qwRva);
    return AddressText(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}
