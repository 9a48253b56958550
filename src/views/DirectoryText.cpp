/*
 * Reads names out of the image and formats the file address that belongs to an RVA. ReadNameText
 * and NameTextView apply the same rule, the first returning a copy and the second a view. Both
 * address functions turn the RVA into an offset through the section table.
 */
#include "views/DirectoryText.h"

#include "views/Formatting.h"

#include <algorithm>
#include <limits>

std::string FormatImageText(const CImageText& text) {
    std::string strText(text.strText);
    if (text.bCut)
        strText += kCutTextMark;
    return strText;
}

std::string ReadNameText(const CImageReader& image, std::uint64_t qwPos, CNameRule rule) {
    std::string strOwned;
    // The view may point into strOwned, so it is copied before that string goes away.
    return std::string(NameTextView(image, qwPos, rule, strOwned));
}

std::string_view NameTextView(const CImageReader& image, std::uint64_t qwPos, CNameRule rule,
                              std::string& strOwned) {
    if (auto text = image.Text(qwPos, rule.cchMax)) {
        if (!text->bCut)
            return text->strText;
        strOwned = FormatImageText(*text);
        return strOwned;
    }
    // Reached only when Text found nothing to return; a name merely longer than the cap was
    // handled above.
    if (rule.eCut == NameCut::Unreadable)
        return kUnreadableCell;
    // No zero up to the buffer's end: what there is, as far as the cap goes.
    const std::uint64_t cchKept =
        std::min<std::uint64_t>(image.ItemsThatFit(qwPos, 1), rule.cchMax);
    auto bytes = image.Bytes(qwPos, cchKept);
    if (!bytes)
        return {};
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::string FormatFileAddress(const CPeImage& image, std::uint64_t qwRva) {
    return FileAddressText(image, qwRva).ToString();
}

CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva) {
    // Checked before the cast, which would drop the high bits: 0x100001000 would be looked up as
    // 0x1000.
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return AddressText(qwRva);
    return AddressText(image.RvaToOffset(static_cast<std::uint32_t>(qwRva)));
}

CShortText FileAddressText(const CPeImage& image, std::uint64_t qwRva,
                           CPeImage::CRvaOffsetHint& hint) {
    if (qwRva > std::numeric_limits<std::uint32_t>::max())
        return AddressText(qwRva);
    return AddressText(image.RvaToOffset(static_cast<std::uint32_t>(qwRva), hint));
}
