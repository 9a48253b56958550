#pragma once
// Which addresses the About box hands to the desktop's default handler: a web
// page over http or https, and a mail address as a mailto: link. Anything else
// (a file, a program, a link that could carry options) is refused, since the
// handler would open whatever it is given.

#include <string>
#include <string_view>

// The address itself when it is an http(s) address with a host and no blanks
// or control characters; empty otherwise.
std::string MakeWebPageUrl(std::string_view strAddress);
// "mailto:" and the address when it is a plain local@domain address; empty
// otherwise (a '?' or '&' could add headers or a body to the mail).
std::string MakeMailUrl(std::string_view strAddress);
