#pragma once
// The texts of a signer, written once for every decoder behind the seam, so
// that OpenSSL on Linux and crypt32 on Windows give the same rows.

#include "cmn/platform/SignedData.h"

#include <string>

// RFC 2253, as Linux tools print names: the last RDN first, RDNs joined by
// ",", the attributes of one RDN by "+"; "CN=…,O=…,C=CN". Types by their
// short names, others dotted; values in UTF-8 with ,+"\<>; escaped
// anywhere, # first and a blank first or last escaped, control characters as
// \XX; a value of a type that is no string, or of an unknown attribute, as
// # and the hex of its encoding.
std::string FormatDistinguishedName(const CNameParts& name);
// "2026-12-18 22:19:14 UTC".
std::string FormatSigningTime(const CUtcTime& time);
