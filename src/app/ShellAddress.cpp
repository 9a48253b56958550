/*
 * Checks an address character by character and returns a link, or an empty string as the refusal.
 * MakeWebPageUrl matches the scheme, then the characters of the whole address, then the host;
 * MakeMailUrl splits at the first '@' and checks each side against its own set. An accepted
 * address is passed on unchanged, apart from the "mailto:" put before a mail address.
 */
#include "app/ShellAddress.h"

#include <cctype>

namespace {
// Only strText is folded, so strPrefix must be given in lower case.
bool StartsWithNoCase(std::string_view strText, std::string_view strPrefix) {
    if (strText.size() < strPrefix.size())
        return false;
    for (std::size_t i = 0; i < strPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(strText[i])) != strPrefix[i])
            return false;
    return true;
}

bool IsUrlCharacter(unsigned char ch) {
    // Printable ASCII without blank, quote and angle brackets, and UTF-8 bytes.
    if (ch >= 0x80)
        return true;
    return ch > 0x20 && ch < 0x7F && ch != '"' && ch != '<' && ch != '>' && ch != '\\';
}

// Takes an unsigned char because isalnum is undefined for negative values.
bool IsHostCharacter(unsigned char ch) {
    return std::isalnum(ch) || ch == '.' || ch == '-';
}

bool IsMailLocalCharacter(unsigned char ch) {
    return std::isalnum(ch) || ch == '.' || ch == '_' || ch == '%' || ch == '+' || ch == '-';
}
} // namespace

std::string MakeWebPageUrl(std::string_view strAddress) {
    std::string_view strRest;
    if (StartsWithNoCase(strAddress, "https://"))
        strRest = strAddress.substr(8);
    else if (StartsWithNoCase(strAddress, "http://"))
        strRest = strAddress.substr(7);
    else
        return {};
    for (const char ch : strAddress)
        if (!IsUrlCharacter(static_cast<unsigned char>(ch)))
            return {};
    std::size_t nHostEnd = 0;
    while (nHostEnd < strRest.size() &&
           IsHostCharacter(static_cast<unsigned char>(strRest[nHostEnd])))
        ++nHostEnd;
    if (nHostEnd == 0)
        return {};
    if (nHostEnd < strRest.size() && strRest[nHostEnd] != '/' && strRest[nHostEnd] != ':')
        return {};
    return std::string(strAddress);
}

std::string MakeMailUrl(std::string_view strAddress) {
    const std::size_t nAt = strAddress.find('@');
    // Refusing an empty domain here also keeps front() and back() below valid.
    if (nAt == std::string_view::npos || nAt == 0 || nAt + 1 >= strAddress.size())
        return {};
    const std::string_view strLocal = strAddress.substr(0, nAt);
    const std::string_view strDomain = strAddress.substr(nAt + 1);
    for (const char ch : strLocal)
        if (!IsMailLocalCharacter(static_cast<unsigned char>(ch)))
            return {};
    // A second '@' lands in the domain and is refused here.
    for (const char ch : strDomain)
        if (!IsHostCharacter(static_cast<unsigned char>(ch)))
            return {};
    if (strDomain.front() == '.' || strDomain.back() == '.')
        return {};
    return "mailto:" + std::string(strAddress);
}
