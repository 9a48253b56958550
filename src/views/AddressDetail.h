#pragma once
// Note details of the address fields of the further directories: a virtual
// address with its RVA beside it, an RVA with the section that holds it.

#include "views/FieldTable.h"

#include <cstdint>
#include <string>

// A field of 0 holds no address.
inline constexpr const char* kNoAddressDetail = "未使用";

// "虚拟地址，RVA : 0x%08X"; kUnreadableCell for the RVA of an address below ImageBase.
std::string VirtualAddressText(const CPeImage& image, std::uint64_t qwVa);
// "RVA，所在节 : NAME".
std::string RvaText(const CPeImage& image, std::uint32_t dwRva);

// The field's number as a virtual address (TLS, load configuration).
std::string VirtualAddressDetail(const CFieldContext& context);
