#pragma once
// How a certificate record reads in the tree and its view.

#include "image/CertificateTable.h"

#include <cstdint>
#include <string>
#include <vector>

// "X509", "PKCS_SIGNED_DATA", … or the number.
std::string CertificateTypeName(std::uint16_t wType);
// "WIN_CERTIFICATE (PKCS_SIGNED_DATA)".
std::string CertificateNodeText(const std::vector<std::uint8_t>& table,
                                const CCertificateEntry& entry);
