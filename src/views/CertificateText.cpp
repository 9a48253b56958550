/*
 * Puts a certificate record's type into words, for the tree node as well as for the record's view.
 */
#include "views/CertificateText.h"

#include "views/Formatting.h"
#include "views/PeTreeContent.h"

#include <array>

using namespace pe;

namespace {
constexpr std::array<ValueName, 4> kCertificateTypes{{
    {1, "X509"},
    {2, "PKCS_SIGNED_DATA"},
    {3, "RESERVED_1"},
    {4, "TS_STACK_SIGNED"},
}};
} // namespace

std::string CertificateTypeName(std::uint16_t wType) {
    // An unlisted type shows as its hex number. The temporary behind c_str() lives until the
    // returned string is built.
    return NameOfValue(wType, kCertificateTypes, FormatHex(wType, 2).c_str());
}

std::string CertificateNodeText(const std::vector<std::uint8_t>& table,
                                const CCertificateEntry& entry) {
    const CImageReader reader(table.data(), table.size());
    // The entry's offset counts from the start of the table, not of the file. A type that can't be
    // read still gives a node, with the unreadable mark in the brackets.
    auto type = reader.Field(entry.dwOffset, win_certificate::kCertificateType);
    return std::string(tree_text::kWinCertificate) + " (" +
           (type ? CertificateTypeName(static_cast<std::uint16_t>(*type)) : kUnreadableCell) + ")";
}
