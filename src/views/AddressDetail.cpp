/*
 * Words the notes of address fields, keeping an unreadable value, an unused field of 0 and a real
 * address apart.
 */
#include "views/AddressDetail.h"

#include "image/VirtualAddress.h"

std::string VirtualAddressText(const CPeImage& image, std::uint32_t dwVa) {
    auto rva = VaToRva(image, dwVa);
    return "虚拟地址，RVA : " + (rva ? FormatHex(*rva, 4) : std::string(kUnreadableCell));
}

std::string RvaText(const CPeImage& image, std::uint32_t dwRva) {
    return "RVA，所在节 : " + image.GetSectionNameOfRva(dwRva);
}

std::string VirtualAddressDetail(const CFieldContext& context) {
    if (!context.value)
        return kUnreadableCell;
    // Tested before the conversion, which would take 0 for an address.
    if (*context.value == 0)
        return kNoAddressDetail;
    return VirtualAddressText(context.image, *context.value);
}
