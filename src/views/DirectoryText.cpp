#include "views/DirectoryText.h"

#include "views/Formatting.h"

#include <limits>

std::string ReadSymbolText(const CImageReader& image, std::uint64_t qwRva) {
    return std::string(SymbolTextView(image, qwRva));
}

std::string_view SymbolTextView(const CImageReader& image, std::uint64_t qwRva) {
    // The terminator counts against the scan, so allow one byte more than the name.
    auto text = image.Text(qwRva, kMaxSymbolNameLength + 1);
    return text ? *text : std::string_view(kUnreadableCell);
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    return FileAddressText(image, qwRva).ToString();
}

CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return AddressText(qwRva);
    return AddressText(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}
